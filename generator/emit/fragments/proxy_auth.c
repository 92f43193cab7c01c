//the answers to a proxy's challenges (407 with Proxy-Authenticate) with the credentials of its
//address: Basic, or Digest where it asks for it

//the support library answers them (tessaro_client.h)
#define kvproj_proxy_authorization tessaro_client_proxy_authorization
#define kvproj_proxy_again tessaro_client_proxy_again
