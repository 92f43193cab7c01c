//what a thread keeps between messages (the envelope reader's parser context and input buffer, and the
//buffer its last message was written in) is the support library's (tessaro_kept.h)
