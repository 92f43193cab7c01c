//the operations' calls, blocking and in flight, the client's credentials and its WS-Security settings
//are the support library's (tessaro_operation_call.h): it reaches this project's packets through
//kvproj_call_layout, and its operations through their rows of kvproj_operations
TESSARO_OPERATION_CALLS(kvproj, KVPROJ)
