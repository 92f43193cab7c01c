//a message's buffer, its headers, attachment and HTTP head, and its sending are the support library's
//(tessaro_send.h): a message's sender here writes its envelope alone
#define kvproj_send_envelope(trans, pk, envelope, timeout) tessaro_send_envelope(&kvproj_packet_layout, trans, pk, envelope, timeout)
