/* One call of the client library per run, for the desktop test: prints the export's result.
 *   api_caller running | add FILE SHORT LONG | adddialog FILE SHORT LONG | expand TEXT |
 *              delete FILE SHORT LONG | open FILE | activate FILE | close */
#include <stdio.h>
#include <string.h>

#include "TesApi.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* what = argv[1];
    long long result;
    if (strcmp(what, "running") == 0 && argc == 2) {
        result = (long long)Tessary_Running();
    } else if (strcmp(what, "add") == 0 && argc == 5) {
        result = (long long)Add_Glossary_Entry_A(argv[2], argv[3], argv[4], "");
    } else if (strcmp(what, "adddialog") == 0 && argc == 5) {
        result = (long long)Add_Glossary_Entry_Dialog_A(argv[2], 0, argv[3], argv[4], "");
    } else if (strcmp(what, "expand") == 0 && argc == 3) {
        result = (long long)Expand_A(argv[2]);
    } else if (strcmp(what, "delete") == 0 && argc == 5) {
        result = (long long)Delete_Glossary_Entry_A(argv[2], argv[3], argv[4], "");
    } else if (strcmp(what, "open") == 0 && argc == 3) {
        result = (long long)Open_Glossary_A(argv[2]);
    } else if (strcmp(what, "activate") == 0 && argc == 3) {
        result = (long long)Activate_Glossary_A(argv[2]);
    } else if (strcmp(what, "close") == 0 && argc == 2) {
        result = (long long)Close_Tessary();
    } else {
        fprintf(stderr, "api_caller: bad arguments\n");
        return 2;
    }
    printf("%lld\n", result);
    return 0;
}
