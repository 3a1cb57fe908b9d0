/* Drives the TesApi exports against a live server, counts each answer that differs from its
   expected value, and returns 1 when any did; the POSIX level is set before any header so that
   nanosleep and struct timespec are declared. */
#define _POSIX_C_SOURCE 200809L
/* A C caller of TesApi, built for 64 and 32 bits. Run against tesapi_test_server (which answers
 * 100 + the request's number and logs what it receives): calls every export, checks the answers,
 * closes the server and checks the "not running" results. The server's log is compared with
 * c_caller_expected.log by run-c-caller. */
#include <stdio.h>
#include <time.h>

#include "TesApi.h"

static int failures = 0;

/* Reports a mismatch on standard error and counts it instead of stopping, so one run lists every
   wrong answer. */
static void check(const char* what, intptr_t got, intptr_t expected) {
    if (got != expected) {
        fprintf(stderr, "FAIL %s: got %ld, expected %ld\n", what, (long)got, (long)expected);
        ++failures;
    }
}

/* The call's own source text, stringized, names the failure in the message. */
#define CHECK(call, expected) check(#call, (call), (expected))

/* Splits the delay into whole seconds and nanoseconds below one second, as nanosleep needs: 1500
   ms gives 1 s and 500000000 ns. */
static void sleepMs(long ms) {
    struct timespec t;
    t.tv_sec = ms / 1000;
    t.tv_nsec = (ms % 1000) * 1000000L;
    nanosleep(&t, NULL);
}

int main(void) {
    printf("TesApi caller: %d-bit\n", (int)(sizeof(void*) * 8));

    CHECK(Tessary_Running(), -1);
    if (Tessary_Handle() <= 0) {
        fprintf(stderr, "FAIL Tessary_Handle: no process id\n");
        ++failures;
    }

    /* Each expected answer is 100 plus the request's number; the wide and _A forms of one call
       share it, such as 106 for both Create_Glossary calls. */
    CHECK(Activate_Glossary(u"/g/Main.xglo"), 100);
    CHECK(Activate_Glossary_A("/g/Caf\xE9 \x80.xglo"), 100);
    CHECK(Activate_Glossary_Number(2), 101);
    CHECK(Add_Glossary_Entry(u"g.xglo", u"thx", u"thank you", u""), 102);
    CHECK(Add_Glossary_Entry_A("g.xglo", "a&b", "<x> \"q\"\r\n", "&#65;&amp;"), 102);
    CHECK(Add_Glossary_Entry_Dialog(u"g.xglo", 1, u"s", u"l", u"d"), 103);
    CHECK(Add_Glossary_Entry_Dialog_A("g.xglo", 0, NULL, NULL, NULL), 103);
    CHECK(Close_Current_Glossary(), 104);
    CHECK(Create_Glossary(u"new.xglo", u"SNIPPET_GLOSSARY_TYPE"), 106);
    CHECK(Create_Glossary_A("new.xglo", ""), 106);
    CHECK(Delete_Glossary_Entry(u"g.xglo", u"s", u"l", u"d"), 107);
    CHECK(Delete_Glossary_Entry_A("g.xglo", "s", "l", "d"), 107);
    CHECK(Edit_Glossary_Entry(u"g.xglo", u"s", u"l", u"d", u"S", u"L", u"D"), 108);
    CHECK(Edit_Glossary_Entry_A("g.xglo", "s", "l", "d", "S", "L", "D"), 108);
    CHECK(Expand(u"\u03A9 \U0001F600 &#x41; &#$41; \u00E9"), 109);
    CHECK(Expand_A("x"), 109);
    CHECK(Link_Tessary(12345), -1);
    CHECK(Link_Tessary(0), 0);
    CHECK(Minimize_Tessary(), 111);
    CHECK(Move_Glossary_Entry(4, u"g.xglo", u"s", u"l", u"d"), 112);
    CHECK(Move_Glossary_Entry_A(-1, "g.xglo", "s", "l", "d"), 112);
    CHECK(Open_Glossary(u"g.xglo"), 113);
    CHECK(Open_Glossary_A("g.xglo"), 113);
    CHECK(Refresh_Advice(), 114);
    CHECK(Reopen_Current_Glossary(), 115);
    CHECK(Reset_Expander_Context(), 116);
    CHECK(Restore_Tessary(), 117);
    CHECK(Set_Station_Lines(25), 118);
    Start_Tessary();
    CHECK(Transfer_Glossary_Entry(u"a.xglo", u"b.xglo", u"s", u"l", u"d"), 119);
    CHECK(Transfer_Glossary_Entry_A("a.xglo", "b.xglo", "s", "l", "d"), 119);
    CHECK(Unlink_Tessary(), 120);
    CHECK(View_Current_Glossary(), 121);
    CHECK(View_Glossary(u"g.xglo"), 122);
    CHECK(View_Glossary_A("g.xglo"), 122);
    /* No display: no window matches, nothing is sent. */
    Link_By_Name(u"x");
    Link_By_Name_A("x");
    Link_to_MS_Word();
    CHECK(Close_Tessary(), 105);

    /* The server ends after answering CloseTessary. */
    for (int i = 0; i < 500 && Tessary_Running() != 0; ++i) sleepMs(10);
    /* The loop before this polls up to 500 times, 10 ms apart (about five seconds), for the server
       to stop. */
    CHECK(Tessary_Running(), 0);
    /* With the server gone, Tessary_Handle reads 0, a request answers 3 instead of 100 plus its
       number, and Link_Tessary(12345) answers 0 rather than -1. */
    CHECK(Tessary_Handle(), 0);
    CHECK(Expand(u"x"), 3);
    CHECK(Add_Glossary_Entry_A("g.xglo", "s", "l", "d"), 3);
    CHECK(Link_Tessary(12345), 0);

    if (failures != 0) {
        fprintf(stderr, "%d failure(s)\n", failures);
        return 1;
    }
    printf("all answers as expected\n");
    return 0;
}
