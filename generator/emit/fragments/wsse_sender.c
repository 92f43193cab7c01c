//WS-Security of a message going out: a packet with settings (pk->wsse) sends its envelope with the
//Security header they ask for, and its Body encrypted when they name a recipient; the support library
//secures it as it sends it (tessaro_wsse_send.h)
#include "tessaro_wsse_send.h"
