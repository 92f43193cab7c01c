//the text cursor and its bounded appends are the support library's (tessaro_text.h); the code here
//calls them by the short names it has always used
typedef tessaro_cursor_t mycursor_t;
#define mymtom_sending_t tessaro_mtom_sending_t
//the message's buffer the reader hands on to its values (tessaro_mtom.h)
#define mymtom_room_t tessaro_mtom_room_t
#define mycursor_init tessaro_cursor_init
#define mycursor_fit tessaro_cursor_fit
#define mymemcat tessaro_memcat
#define mystrcat tessaro_strcat
#define myrefuse tessaro_refuse
#define myxmlchar tessaro_xml_char
#define myxmlcat tessaro_xmlcat
#define mytext_whole tessaro_text_whole
//a text member as character data, as an attribute value, and as the markup an xsd:any stands for
#define mytstrcat(out, text, size) tessaro_xmlcat(out, text, size, TESSARO_XML_TEXT)
#define myattrcat(out, text, size) tessaro_xmlcat(out, text, size, TESSARO_XML_ATTRIBUTE)
#define mymarkupcat(out, text, size) tessaro_xmlcat(out, text, size, TESSARO_XML_MARKUP)
