//what a thread keeps between messages (the envelope reader's parser context and input buffer, and
//the buffer its last message was written in) is the support library's (tessaro_kept.h), called by the
//short names the code here has always used
typedef tessaro_kept_t mykept_t;
#define MYKEPT_BLOCK_MOST TESSARO_KEPT_BLOCK_MOST
#define mykept tessaro_kept
#define mykept_get tessaro_kept_get
#define mykept_block_take tessaro_kept_block_take
#define mykept_block_give tessaro_kept_block_give
