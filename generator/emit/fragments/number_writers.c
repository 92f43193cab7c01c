//numbers as XML Schema spells them: the support library's writers (tessaro_text.h)
#define myfloattext tessaro_float_text
#define myfloatcat tessaro_floatcat
#define myunsignedcat tessaro_unsignedcat
#define mysignedcat tessaro_signedcat
