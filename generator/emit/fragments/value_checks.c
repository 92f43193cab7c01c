//the lexical forms of the values held as text and the enumerations' checks are the support
//library's (tessaro_check.h), called by the short names the code here has always used
#define MYCHECK_INTEGER	TESSARO_CHECK_INTEGER
#define MYCHECK_UNSIGNED	TESSARO_CHECK_UNSIGNED
#define MYCHECK_POSITIVE	TESSARO_CHECK_POSITIVE
#define MYCHECK_DATE	TESSARO_CHECK_DATE
#define MYCHECK_TIME	TESSARO_CHECK_TIME
#define MYCHECK_DATETIME	TESSARO_CHECK_DATETIME
#define MYCHECK_AS_TEXT	TESSARO_CHECK_AS_TEXT
#define MYCHECK_AS_INTEGER	TESSARO_CHECK_AS_INTEGER
#define MYCHECK_AS_DECIMAL	TESSARO_CHECK_AS_DECIMAL
#define MYCHECK_AS_DOUBLE	TESSARO_CHECK_AS_DOUBLE
#define mycheck_integer tessaro_check_integer
#define mycheck_decimal tessaro_check_decimal
#define mycheck_moment tessaro_check_moment
#define mycheck_listed tessaro_check_listed
#define mycheck_enumerated tessaro_check_enumerated
#define mycheck_unlisted tessaro_check_unlisted
#define mycheck_null tessaro_check_null
#define mycheck_strtod tessaro_strtod
