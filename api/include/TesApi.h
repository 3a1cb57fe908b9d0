/*
 * TesApi: drive a running Tessary from another program.
 *
 * Each function sends one request to the Tessary of the calling user and returns its answer:
 *   1  done                               11 glossary file is read-only
 *   2  entry operation failed             12 target glossary file is read-only
 *   3  Tessary is not running (or gave    13 source and target glossaries differ in type
 *      no answer in time); nothing sent   14 entry not found
 *   4  refused: a dialog is open          15 short form not valid for the glossary's type
 *   5  unknown request                    16 duplicate entry
 *   6  glossary file not found            17 snippet circularity
 *   7  target glossary file not found     18 commands not allowed with a one-letter short form
 *   8  glossary could not be loaded       19 one-letter short form: display form or rule broken
 *   9  target glossary could not be loaded 21 shield entry with a short form of fewer than 2 letters
 *  10  unknown glossary type              22 singles entry whose short form is not one letter
 *
 * Text parameters are null-terminated: UTF-16 for the functions without suffix, Windows-1252 for
 * those ending in _A. A null pointer is taken as empty text. Integers are plain C ints; results are
 * pointer-sized. Calls are independent and may come from several threads.
 *
 * The program is found through a socket private to the user ($XDG_RUNTIME_DIR/tessary/api.sock, or
 * /tmp/tessary-<uid>/api.sock); TESSARY_API_SOCKET names another one. A call waits at most
 * TESSARY_API_TIMEOUT_MS milliseconds (default 5000) for the answer.
 */
#ifndef TESSARY_TESAPI_H
#define TESSARY_TESAPI_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#if defined(__GNUC__)
#define TESAPI_EXPORT __attribute__((visibility("default")))
#else
#define TESAPI_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

TESAPI_EXPORT intptr_t Activate_Glossary(const char16_t* filename);
TESAPI_EXPORT intptr_t Activate_Glossary_A(const char* filename);
/* 1 is the first glossary of the active list. */
TESAPI_EXPORT intptr_t Activate_Glossary_Number(int glossaryNumber);

TESAPI_EXPORT intptr_t Add_Glossary_Entry(const char16_t* filename, const char16_t* shortForm,
                                          const char16_t* longForm, const char16_t* displayForm);
TESAPI_EXPORT intptr_t Add_Glossary_Entry_A(const char* filename, const char* shortForm, const char* longForm,
                                            const char* displayForm);
/* moveToTop: non-zero moves the new entry to the top of the glossary. */
TESAPI_EXPORT intptr_t Add_Glossary_Entry_Dialog(const char16_t* filename, int moveToTop,
                                                 const char16_t* shortForm, const char16_t* longForm,
                                                 const char16_t* displayForm);
TESAPI_EXPORT intptr_t Add_Glossary_Entry_Dialog_A(const char* filename, int moveToTop, const char* shortForm,
                                                   const char* longForm, const char* displayForm);

TESAPI_EXPORT intptr_t Close_Current_Glossary(void);
TESAPI_EXPORT intptr_t Close_Tessary(void);

/* glossaryType: a glossary type name such as "W_N_P_GLOSSARY_TYPE" or "SNIPPET_GLOSSARY_TYPE". */
TESAPI_EXPORT intptr_t Create_Glossary(const char16_t* filename, const char16_t* glossaryType);
TESAPI_EXPORT intptr_t Create_Glossary_A(const char* filename, const char* glossaryType);

TESAPI_EXPORT intptr_t Delete_Glossary_Entry(const char16_t* filename, const char16_t* shortForm,
                                             const char16_t* longForm, const char16_t* displayForm);
TESAPI_EXPORT intptr_t Delete_Glossary_Entry_A(const char* filename, const char* shortForm,
                                               const char* longForm, const char* displayForm);

TESAPI_EXPORT intptr_t Edit_Glossary_Entry(const char16_t* filename, const char16_t* shortForm,
                                           const char16_t* longForm, const char16_t* displayForm,
                                           const char16_t* newShortForm, const char16_t* newLongForm,
                                           const char16_t* newDisplayForm);
TESAPI_EXPORT intptr_t Edit_Glossary_Entry_A(const char* filename, const char* shortForm, const char* longForm,
                                             const char* displayForm, const char* newShortForm,
                                             const char* newLongForm, const char* newDisplayForm);

/* Produces the long form into the current client as if an entry had been expanded. */
TESAPI_EXPORT intptr_t Expand(const char16_t* longForm);
TESAPI_EXPORT intptr_t Expand_A(const char* longForm);

/* Links Tessary to the first top-level X11 window (topmost first) whose title contains the text
 * (case-sensitive). Nothing happens when no window matches or no display can be reached. */
TESAPI_EXPORT void Link_By_Name(const char16_t* titlePart);
TESAPI_EXPORT void Link_By_Name_A(const char* titlePart);
/* Links Tessary to the X11 window. Returns -1 (true) when the request was delivered, 0 when the
 * handle is 0 or not a window, or when Tessary is not running. */
TESAPI_EXPORT intptr_t Link_Tessary(intptr_t window);
/* Link_By_Name with the title part "Word". */
TESAPI_EXPORT void Link_to_MS_Word(void);

TESAPI_EXPORT intptr_t Minimize_Tessary(void);

/* moveDirection: 1 up one place, 2 down one place, 3 to the top, 4 to the bottom. */
TESAPI_EXPORT intptr_t Move_Glossary_Entry(int moveDirection, const char16_t* filename,
                                           const char16_t* shortForm, const char16_t* longForm,
                                           const char16_t* displayForm);
TESAPI_EXPORT intptr_t Move_Glossary_Entry_A(int moveDirection, const char* filename, const char* shortForm,
                                             const char* longForm, const char* displayForm);

TESAPI_EXPORT intptr_t Open_Glossary(const char16_t* filename);
TESAPI_EXPORT intptr_t Open_Glossary_A(const char* filename);

TESAPI_EXPORT intptr_t Refresh_Advice(void);
TESAPI_EXPORT intptr_t Reopen_Current_Glossary(void);
TESAPI_EXPORT intptr_t Reset_Expander_Context(void);
TESAPI_EXPORT intptr_t Restore_Tessary(void);
/* lines: 0 to 20 station lines. */
TESAPI_EXPORT intptr_t Set_Station_Lines(int lines);

/* Starts Tessary when it is not running (TESSARY_PROGRAM, else bin/tessary beside the library's
 * folder, else tessary on PATH) and returns once it answers or the time-out has passed. */
TESAPI_EXPORT void Start_Tessary(void);
/* The process id of the running Tessary, or 0. */
TESAPI_EXPORT intptr_t Tessary_Handle(void);
/* -1 (true) when Tessary is running, else 0. */
TESAPI_EXPORT intptr_t Tessary_Running(void);

TESAPI_EXPORT intptr_t Transfer_Glossary_Entry(const char16_t* filename, const char16_t* targetFilename,
                                               const char16_t* shortForm, const char16_t* longForm,
                                               const char16_t* displayForm);
TESAPI_EXPORT intptr_t Transfer_Glossary_Entry_A(const char* filename, const char* targetFilename,
                                                 const char* shortForm, const char* longForm,
                                                 const char* displayForm);

TESAPI_EXPORT intptr_t Unlink_Tessary(void);
TESAPI_EXPORT intptr_t View_Current_Glossary(void);
TESAPI_EXPORT intptr_t View_Glossary(const char16_t* filename);
TESAPI_EXPORT intptr_t View_Glossary_A(const char* filename);

#ifdef __cplusplus
}
#endif

#endif /* TESSARY_TESAPI_H */
