//the client's record, its settings and the words of its results are the support library's
//(tessaro_client.h), exported under the project's names by one macro of tessaro_operation_call.h
#include "tessaro_operation_call.h"

#define kvproj_support_result tessaro_client_support_result

TESSARO_CLIENT_EXPORTS(kvproj, KVPROJ)
