//a transport's receive and send (through its TLS session when it has one, its deadline shortening each
//time-out) are the support library's (tessaro_trans.h), called by the short names the code here has
//always used
#define kvproj_trans_timeout tessaro_trans_timeout
#define kvproj_trans_recv tessaro_trans_recv
#define kvproj_trans_send tessaro_trans_send
#define KVPROJ_SEND_KEPT_ONLY TESSARO_SEND_KEPT_ONLY
