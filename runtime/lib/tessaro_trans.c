// SPDX-License-Identifier: Apache-2.0
/* tessaro: the receive and send of a transport. */
#include "tessaro_trans.h"

#include <stdlib.h>
#include <string.h>

#include "tessaro_socket.h"
#include "tessaro_tls.h"
#include "tessaro_util.h"

// Narrows a timeout to what is left before the transport's deadline, where a deadline of 0 means
// there is none and the timeout passes unchanged. A negative timeout means no limit of its own, so
// it gives the time left. For example, with 5000 usec left, a timeout of 2000 stays 2000, while
// 8000 and -1 both become 5000.
tessaro_usec_t tessaro_trans_timeout(const tessaro_trans_t *trans, tessaro_usec_t timeout)
{
    tessaro_usec_t left;

    if (trans->deadline == 0)
        return timeout;
    left = trans->deadline - tessaro_clock_usec();
    // A deadline already passed gives 0 rather than a negative value, which callers would read as
    // no limit.
    if (left < 0)
        left = 0;
    return timeout < 0 || left < timeout ? left : timeout;
}

int tessaro_trans_recv(tessaro_trans_t *trans, void *buf, tessaro_size_t *len, tessaro_usec_t timeout)
{
    int result;

    timeout = tessaro_trans_timeout(trans, timeout);
    if (trans->tls != NULL)
        result = tessaro_tls_recv(trans->tls, buf, len, timeout);
    else
        result = tessaro_socket_recv(trans->socket, buf, len, timeout);
    // The length the receive call left in *len is counted whatever the result.
    trans->received += *len;
    // Only a nonzero result is recorded, so a later success leaves the last failure in place.
    if (result != 0)
        trans->failure = result;
    return result;
}

/* the message kept for sending again, the one kept before freed */
static int trans_keep(tessaro_trans_t *trans, const void *buf, tessaro_size_t len)
{
    // The length is zeroed before the allocation, so a failed malloc leaves sent NULL with a
    // length of 0, not a stale length.
    free(trans->sent);
    trans->sent_length = 0;
    // At least one byte is allocated, so an empty message still gives a non-NULL copy and is not
    // taken for a failed allocation.
    if ((trans->sent = (char *)malloc(len > 0 ? len : 1)) == NULL)
        return -1;
    memcpy(trans->sent, buf, len);
    trans->sent_length = len;
    return 0;
}

int tessaro_trans_send(tessaro_trans_t *trans, const void *buf, tessaro_size_t len, tessaro_size_t *sent,
                       tessaro_usec_t timeout)
{
    int result;

    if (trans->keep_sent) {
        if (trans_keep(trans, buf, len) != 0)
            return -1;
        // In kept-only mode the message is only copied: all len bytes are reported as sent, and
        // the transport and its counters are not touched.
        if (trans->keep_sent == TESSARO_SEND_KEPT_ONLY) {
            *sent = len;
            return 0;
        }
    }
    timeout = tessaro_trans_timeout(trans, timeout);
    if (trans->tls != NULL)
        result = tessaro_tls_send_all(trans->tls, buf, len, sent, timeout);
    else
        result = tessaro_socket_send_all(trans->socket, buf, len, sent, timeout);
    // Bytes that went out before a failure still count, as far as the send call reports them in
    // *sent.
    trans->transmitted += *sent;
    if (result != 0)
        trans->failure = result;
    return result;
}
