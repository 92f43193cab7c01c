//WS-Security of a message going out: a packet with settings (pk->wsse) sends its envelope with the
//Security header they ask for, and its Body encrypted when they name a recipient; the securing is the
//support library's (tessaro_wsse_send.h), called by the short name the code here has always used
#include "tessaro_wsse_send.h"

#define kvproj_wsse_secure_body tessaro_wsse_secure_body
