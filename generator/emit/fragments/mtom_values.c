//MTOM: the parts of a XOP package read, as the values' readers take them, are the support library's
//(tessaro_mtom.h), called by the short names the code here has always used
typedef tessaro_mtom_part_t mymtom_part_t;
typedef tessaro_mtom_package_t mymtom_package_t;
#define mymtom_part_of tessaro_mtom_part_of
#define mymtom_base64 tessaro_mtom_base64
#define mymtom_base64_in_place tessaro_mtom_base64_in_place
#define mymtom_text_of tessaro_mtom_text_of
#define mymtom_text tessaro_mtom_text
//the decode error's room is the build's
#define mymtom_take(doc, cur, member, dest) tessaro_mtom_take(doc, cur, member, dest, KVPROJ_MAX_DECODE_ERROR_LEN + 1)
