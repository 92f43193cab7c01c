// SPDX-License-Identifier: Apache-2.0
// What a server function puts in its answer may be any memory: every text and array of a response
// and of a declared fault's message answered from literals, from static buffers, from the answer's
// own memory (filled_alloc, filled_strdup) and from the request itself, one after the other on one
// connection, reaches the client whole, with neither side (one process under the sanitizers, leak
// check on) touching memory it must not or losing any. A server that freed each member of its
// answers aborts on the first literal.

#include "GeneratorTestSupport.h"

#include <string>

using namespace gentest;

namespace {

const char* const ServerAnswerMemoryDriver = R"(#include "filled_api.c"

/* the static buffers of the "static" answers: the same texts as the literals */
static char s_text[] = "text", s_maybe[] = "maybe", s_blob[] = "AQID", s_note[] = "note", s_reason[] = "reason";
static char s_first[] = "first", s_second[] = "second", s_one[] = "one", s_code[] = "code", s_tag1[] = "t1", s_tag2[] = "t2";
static char s_word1[] = "w1", s_word3[] = "w3";
/* the arrays of the "literal" and "static" answers, and the models the answer's memory copies */
static int s_numbers[] = {4, 5, 6}, s_nil[] = {0, 1, 0}, s_codes[] = {7, 8};
static char *s_words[3], *s_tags[3][2];
static filled_Item_t s_items[2];
static filled_FillFault_msg_t s_fault;

typedef enum{LITERAL, STATIC, POOL, REQUEST}kind_t;

static char *text_of(filled_served_t *served, kind_t kind, const char *literal, char *statically)
{
	if(kind == POOL)
		return filled_strdup(served->answer, literal);
	return kind == STATIC ? statically : (char *)literal;
}

static void *array_of(filled_served_t *served, kind_t kind, void *statically, size_t size)
{
	void *made;

	if(kind != POOL)
		return statically;
	if((made = filled_alloc(served->answer, size)) != NULL)
		memcpy(made, statically, size);
	return made;
}

static void fill_item(filled_served_t *served, kind_t kind, filled_Item_t *item, char **tags, const char *label, char *statically)
{
	item->label = text_of(served, kind, label, statically);
	item->code = text_of(served, kind, "code", s_code);
	item->tags = (char **)array_of(served, kind, tags, 2 * sizeof(char *));
	item->tags[0] = text_of(served, kind, "t1", s_tag1);
	item->tags[1] = text_of(served, kind, "t2", s_tag2);
	item->tags_count = 2;
}

/* how: literal, static, pool or request (the texts the request's, the arrays the answer's memory),
 * behind "fault " for the declared fault */
static int serve_fill(filled_served_t *served, const filled_FillRequest_msg_t *in, filled_FillReply_msg_t *out, filled_soap_fault_msg_t *fault)
{
	const char *how = in->Fill.how != NULL ? in->Fill.how : "";
	int faulted = strncmp(how, "fault ", 6) == 0;
	const char *name = how + (faulted ? 6 : 0);
	kind_t kind = strcmp(name, "static") == 0 ? STATIC : strcmp(name, "pool") == 0 ? POOL : strcmp(name, "request") == 0 ? REQUEST : LITERAL;
	kind_t arrays = kind == REQUEST ? POOL : kind;
	filled_FillResponse_t *r = &out->FillResponse;
	filled_Problem_t *problem;
	int i;

	if(faulted){
		snprintf(fault->faultstring, sizeof(fault->faultstring), "refused");
		fault->detail_type = FILLED_DETAIL_FILLFAULT;
		fault->detail_msg.FillFault = (filled_FillFault_msg_t *)array_of(served, arrays, &s_fault, sizeof(s_fault));
		problem = &fault->detail_msg.FillFault->Problem;
		problem->reason = kind == REQUEST ? in->Fill.how : text_of(served, kind, "reason", s_reason);
		problem->codes = (int *)array_of(served, arrays, s_codes, sizeof(s_codes));
		problem->codes_count = 2;
		return FILLED_FAULT;
	}
	r->text = kind == REQUEST ? in->Fill.how : text_of(served, kind, "text", s_text);
	r->maybe = text_of(served, arrays, "maybe", s_maybe);
	r->maybe_present = 1;
	r->blob = text_of(served, arrays, "AQID", s_blob);
	r->note = text_of(served, arrays, "note", s_note);
	r->numbers = (int *)array_of(served, arrays, s_numbers, sizeof(s_numbers));
	r->numbers_count = 3;
	r->words = (char **)array_of(served, arrays, s_words, sizeof(s_words));
	r->words[0] = text_of(served, arrays, "w1", s_word1);
	r->words[2] = text_of(served, arrays, "w3", s_word3);
	r->words_nil = (int *)array_of(served, arrays, s_nil, sizeof(s_nil));
	r->words_count = 3;
	r->items = (filled_Item_t *)array_of(served, arrays, s_items, sizeof(s_items));
	r->items_count = 2;
	for(i = 0; i < 2; i++)
		fill_item(served, arrays, &r->items[i], s_tags[i], i == 0 ? "first" : "second", i == 0 ? s_first : s_second);
	fill_item(served, arrays, &r->one, s_tags[2], "one", s_one);
	return 0;
}

static const char *shown(const char *text)
{
	return text != NULL ? text : "NULL";
}

static void print_item(const filled_Item_t *item)
{
	int i;

	printf(" %s/%s[", shown(item->label), shown(item->code));
	for(i = 0; i < item->tags_count; i++)
		printf("%s%s", i > 0 ? "," : "", shown(item->tags[i]));
	printf("]");
}

static void print_answer(const char *how, const filled_FillResponse_t *r)
{
	int i;

	printf("%s: %s %s %s %s", how, shown(r->text), r->maybe_present ? shown(r->maybe) : "-", shown(r->blob), shown(r->note));
	for(i = 0; i < r->numbers_count; i++)
		printf("%s%d", i > 0 ? "," : " ", r->numbers[i]);
	for(i = 0; i < r->words_count; i++)
		printf("%s%s", i > 0 ? "," : " ", r->words_nil != NULL && r->words_nil[i] ? "nil" : shown(r->words[i]));
	for(i = 0; i < r->items_count; i++)
		print_item(&r->items[i]);
	print_item(&r->one);
	printf("\n");
}

static void print_fault(const char *how, const filled_soap_fault_msg_t *fault)
{
	const filled_Problem_t *problem = fault->detail_type == FILLED_DETAIL_FILLFAULT ? &fault->detail_msg.FillFault->Problem : NULL;
	int i;

	printf("%s: %s", how, fault->faultstring);
	if(problem != NULL){
		printf(" %s", shown(problem->reason));
		for(i = 0; i < problem->codes_count; i++)
			printf("%s%d", i > 0 ? "," : " ", problem->codes[i]);
	}
	printf("\n");
}

int main(void)
{
	static filled_service_t service;
	tessaro_server_config_t config = {0};
	tessaro_server_t *server;
	filled_client_t client;
	filled_FillRequest_msg_t fill;
	filled_FillReply_msg_t filled;
	filled_soap_fault_msg_t fault;
	char endpoint[64];
	const char *hows[] = {"literal", "static", "pool", "request", "literal", "pool",
		"fault literal", "fault static", "fault pool", "fault request", "pool"};
	int i, result;

	setvbuf(stdout, NULL, _IONBF, 0);
	service.Fill = serve_fill;
	config.address = "127.0.0.1";
	config.workers = 2;
	if(filled_server_start(&server, &config, &service) != 0)
		return 1;
	snprintf(endpoint, sizeof(endpoint), "http://127.0.0.1:%u/filled", (unsigned int)tessaro_server_port(server));
	filled_client_init(&client, endpoint);
	for(i = 0; i < (int)(sizeof(hows) / sizeof(hows[0])); i++){
		memset(&fill, 0, sizeof(fill));
		fill.Fill.how = (char *)hows[i];
		result = filled_Fill(&client, &fill, &filled, &fault);
		if(result == 0)
			print_answer(hows[i], &filled.FillResponse);
		else if(result == FILLED_FAULT)
			print_fault(hows[i], &fault);
		else
			printf("%s: %d %s\n", hows[i], result, filled_client_error_detail(&client));
		filled_free_Fill(&filled);
		filled_free_fault(&fault);
	}
	filled_client_close(&client);
	tessaro_server_stop(server);
	result = tessaro_server_wait(server);
	tessaro_server_free(server);
	return result;
}
)";

// The fixture holds no state of its own; the test names its WSDL and builds its driver itself.
class ServerAnswerMemoryTest : public GeneratorTest {};

// The hows mix every kind. Literal and pool come again after request, and pool comes last after
// the four faults, so each answer follows answers built every other way through the same client
// and server, and memory one answer left behind would show in the next.
TEST_F(ServerAnswerMemoryTest, AnswersPointAtLiteralsStaticBuffersTheAnswersMemoryAndTheRequest)
{
    // canBuildPrograms reports whether a C compiler is at hand; without one the test is skipped
    // rather than failed.
    if (!canBuildPrograms())
        GTEST_SKIP() << "no C compiler";
    // Relative names used below, messages.txt among them, resolve in the working folder this scope
    // holds for the test.
    testsupport::ScopedWorkingFolder folder;
    // The driver's filled_ types and calls come from this WSDL, the one the build generates from.
    viewLocation(KELVANE_HOST_SOURCE_DIR "/tests/generator/emit/data/server/filled.wsdl");
    // Building with the prefix filled yields the filled_api.c the driver includes; on failure the
    // build's messages.txt is shown.
    ASSERT_EQ(buildDriver("filled", ServerAnswerMemoryDriver), 0) << testsupport::readBytes("messages.txt");
    // No arguments: main reads none and always makes the same eleven calls.
    const RunResult run = runDriver("");
    // Status 0 needs the server to have started, since main returns 1 otherwise, and
    // tessaro_server_wait to return 0 after the stop.
    EXPECT_EQ(run.status, 0) << run.messages;
    // Nothing a sanitizer says, leaks included, and no abort of the allocator's.
    EXPECT_EQ(run.messages.find("Sanitizer"), std::string::npos) << run.messages;
    // A server that freed a literal or a static buffer would make the allocator print a message
    // naming free() before the abort.
    EXPECT_EQ(run.messages.find("free()"), std::string::npos) << run.messages;
    // This is the tail every answer that is not a fault shares. words[1] is never set and
    // words_nil marks it, so it prints as nil; numbers, items and one come from the same models
    // whichever kind built them, so each kind must print this same tail.
    const std::string whole = " maybe AQID note 4,5,6 w1,nil,w3 first/code[t1,t2] second/code[t1,t2] one/code[t1,t2]\n";
    // Only the text differs. Request answers echo how itself, so that line reads request and the
    // faulted one's reason reads fault request. The other faults carry the reason reason and the
    // codes 7,8 under the faultstring refused.
    EXPECT_EQ(run.output, "literal: text" + whole + "static: text" + whole + "pool: text" + whole + "request: request" + whole +
                              "literal: text" + whole + "pool: text" + whole +
                              "fault literal: refused reason 7,8\n"
                              "fault static: refused reason 7,8\n"
                              "fault pool: refused reason 7,8\n"
                              "fault request: refused fault request 7,8\n"
                              "pool: text" + whole)
        << run.messages;
}

} // namespace
