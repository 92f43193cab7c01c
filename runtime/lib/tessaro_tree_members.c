// SPDX-License-Identifier: Apache-2.0
/* tessaro: a struct member's value read from its element (see tessaro_tree_members.h). */
#include "tessaro_tree_members.h"

#include "tessaro_check.h"
#include "tessaro_tree_values.h"

// Keeps only the bits below TESSARO_TREE_ONCE, so that the once flag is stripped and the kind that
// is left can select a case in the conversion switch and an entry in the causes table.
#define TESSARO_TREE_KIND(flags) ((flags) & (TESSARO_TREE_ONCE - 1))

// Returns 0 when no earlier sibling has the same name. Otherwise it records "stands twice" for the
// member in the document's error text and returns -1.
int tessaro_tree_once(const tessaro_tree_reading_t *reading, xmlDocPtr doc, xmlNodePtr cur, const char *member)
{
	if(!tessaro_tree_repeated(cur, reading->own))
		return 0;
	return tessaro_tree_refuse(doc, member, NULL, "stands twice", reading->error_size);
}

/* wide stored as the C type T at to: 0 where it reads back the same, -1 where it lies beyond T's range */
#define TESSARO_TREE_NARROW(T, wide, to) (*(T *)(to) = (T)(wide), *(T *)(to) == (wide) ? 0 : -1)

/* key as a number of the type into *to: the value is stored, then compared back, so that a
 * number beyond the type's range fails */
static int tessaro_tree_convert(const xmlChar *key, int type, void *to)
{
	long long	wide = 0;
	unsigned long long	positive = 0;
	double	real = 0;

	switch(type){
	case TESSARO_TREE_INT:
		// The value is stored and then compared back. For "300" as a byte, the read gives 300,
		// which does not survive the cast to signed char, so the result is -1. The truncated value
		// is still left at to.
		return tessaro_tree_long(key, &wide) != 0 ? -1 : TESSARO_TREE_NARROW(int, wide, to);
	case TESSARO_TREE_BYTE:
		return tessaro_tree_long(key, &wide) != 0 ? -1 : TESSARO_TREE_NARROW(signed char, wide, to);
	case TESSARO_TREE_SHORT:
		return tessaro_tree_long(key, &wide) != 0 ? -1 : TESSARO_TREE_NARROW(short, wide, to);
	case TESSARO_TREE_LONG:
		return tessaro_tree_long(key, &wide) != 0 ? -1 : TESSARO_TREE_NARROW(long long, wide, to);
	case TESSARO_TREE_UNSIGNED_INT:
		// For example, 5000000000 fits in unsigned long long but not in unsigned int, so the
		// compare-back fails.
		return tessaro_tree_ulong(key, &positive) != 0 ? -1 : TESSARO_TREE_NARROW(unsigned int, positive, to);
	case TESSARO_TREE_UNSIGNED_SHORT:
		return tessaro_tree_ulong(key, &positive) != 0 ? -1 : TESSARO_TREE_NARROW(unsigned short, positive, to);
	case TESSARO_TREE_UNSIGNED_LONG:
		return tessaro_tree_ulong(key, &positive) != 0 ? -1 : TESSARO_TREE_NARROW(unsigned long long, positive, to);
	case TESSARO_TREE_BOOLEAN:
		// tessaro_tree_bool only ever gives 0 or 1, which is stored in a single byte.
		if(tessaro_tree_bool(key, &positive) != 0)
			return -1;
		*(unsigned char *)to = (unsigned char)positive;
		return 0;
	case TESSARO_TREE_FLOAT:
		if(tessaro_tree_double(key, &real) != 0)
			return -1;
		*(float *)to = (float)real;
		//finite, but not once narrowed
		return real - real == 0 && *(float *)to - *(float *)to != 0 ? -1 : 0;
	// TESSARO_TREE_DOUBLE and any kind this switch does not name are read as double.
	default:
		if(tessaro_tree_double(key, &real) != 0)
			return -1;
		*(double *)to = real;
		return 0;
	}
}

int tessaro_tree_number(const tessaro_tree_reading_t *reading, xmlDocPtr doc, xmlNodePtr cur, const char *member,
	int type, void *to)
{
	// Indexed by kind, so the order of these entries must follow the numbering of the
	// TESSARO_TREE_* kinds. Kinds above boolean take the double entry.
	static const char *const causes[] = {"is no xsd:int", "is no xsd:byte", "is no xsd:unsignedInt", "is no xsd:long",
		"is no xsd:unsignedLong", "is no xsd:short", "is no xsd:unsignedShort", "is no xsd:float", "is no xsd:double",
		"is no xsd:boolean"};
	xmlChar	*key;
	int	result;

	if((type & TESSARO_TREE_ONCE) && tessaro_tree_once(reading, doc, cur, member) != 0)
		return -1;
	type = TESSARO_TREE_KIND(type);
	// A missing value is refused with the cause "no value".
	if((key = tessaro_tree_key(doc, cur)) == NULL)
		return tessaro_tree_refuse(doc, member, NULL, NULL, reading->error_size);
	// The refusal quotes the key, so the key is freed only afterwards.
	if((result = tessaro_tree_convert(key, type, to)) != 0)
		tessaro_tree_refuse(doc, member, key, causes[type > TESSARO_TREE_BOOLEAN ? TESSARO_TREE_DOUBLE : type],
			reading->error_size);
	tessaro_tree_key_free(cur, key);
	return result;
}

/* key of the form given, else nonzero and the cause; 0 for a text of any form */
static int tessaro_tree_form(const xmlChar *key, int form, const char **cause)
{
	const char	*text = (const char *)key;

	// Each case sets the cause before the check, so the cause is ready if the check fails. Any
	// other form accepts every text and leaves the cause NULL.
	switch(form){
	case TESSARO_TREE_INTEGER_TEXT:
		*cause = "is no xsd:integer";
		return tessaro_check_integer(text, TESSARO_CHECK_INTEGER);
	case TESSARO_TREE_POSITIVE_TEXT:
		*cause = "is no xsd:positiveInteger";
		return tessaro_check_integer(text, TESSARO_CHECK_POSITIVE);
	case TESSARO_TREE_DECIMAL_TEXT:
		*cause = "is no xsd:decimal";
		return tessaro_check_decimal(text);
	case TESSARO_TREE_DATE_TEXT:
		*cause = "is no xsd:date";
		return tessaro_check_moment(text, TESSARO_CHECK_DATE);
	case TESSARO_TREE_TIME_TEXT:
		*cause = "is no xsd:time";
		return tessaro_check_moment(text, TESSARO_CHECK_TIME);
	case TESSARO_TREE_DATETIME_TEXT:
		*cause = "is no xsd:dateTime";
		return tessaro_check_moment(text, TESSARO_CHECK_DATETIME);
	default:
		return 0;
	}
}

/* the text into dest (size bytes) or, where dest is NULL, into an allocated copy at *copy */
static int tessaro_tree_copy(const tessaro_tree_reading_t *reading, xmlDocPtr doc, xmlNodePtr cur, const char *member,
	int form, char *dest, size_t size, char **copy)
{
	const char	*cause = NULL;
	xmlChar	*key;
	int	result;

	if((form & TESSARO_TREE_ONCE) && tessaro_tree_once(reading, doc, cur, member) != 0)
		return -1;
	form = TESSARO_TREE_KIND(form);
	if((key = tessaro_tree_key(doc, cur)) == NULL)
		return form == TESSARO_TREE_ANY_TEXT ? 0 : tessaro_tree_refuse(doc, member, NULL, NULL, reading->error_size);
	if((result = tessaro_tree_form(key, form, &cause)) != 0)
		tessaro_tree_refuse(doc, member, key, cause, reading->error_size);
	else if((result = dest != NULL ? tessaro_tree_text(dest, size, key) : tessaro_tree_textdup(doc, copy, key)) != 0)
		tessaro_tree_refuse(doc, member, key, dest != NULL ? "does not fit" : "cannot be held", reading->error_size);
	tessaro_tree_key_free(cur, key);
	return result;
}

int tessaro_tree_string(const tessaro_tree_reading_t *reading, xmlDocPtr doc, xmlNodePtr cur, const char *member,
	int form, char *dest, size_t size)
{
	return tessaro_tree_copy(reading, doc, cur, member, form, dest, size, NULL);
}

int tessaro_tree_stringdup(const tessaro_tree_reading_t *reading, xmlDocPtr doc, xmlNodePtr cur, const char *member,
	int form, char **dest)
{
	return tessaro_tree_copy(reading, doc, cur, member, form, NULL, 0, dest);
}
