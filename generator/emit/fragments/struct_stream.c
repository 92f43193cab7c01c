//the struct stream is the support library's (tessaro_struct_stream.h): the code here gives it the
//tables of its structs and members and the kind of each message, and calls it by the short names it
//has always used
#include "tessaro_struct_stream.h"

typedef tessaro_sax_t mysax_t;
typedef tessaro_sax_member_t mysax_member_t;
typedef tessaro_sax_type_t mysax_type_t;
#define MYSAX_ARRAY TESSARO_SAX_ARRAY
#define MYSAX_ALLOCATED TESSARO_SAX_ALLOCATED
#define MYSAX_NONE TESSARO_SAX_NONE
#define mysax_struct tessaro_sax_struct
#define mysax_part tessaro_sax_part
#define mysax_read tessaro_sax_read
