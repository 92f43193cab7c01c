//the item stream is the support library's (tessaro_item_stream.h): the code here tells it the kind of
//each message and decodes each item, and calls it by the short names it has always used
#include "tessaro_item_stream.h"

typedef tessaro_stream_t mystream_t;
#define mystream_items tessaro_stream_items
#define mystream_shaped tessaro_stream_shaped
#define mystream_by_text tessaro_stream_by_text
#define mystream_read tessaro_stream_read
