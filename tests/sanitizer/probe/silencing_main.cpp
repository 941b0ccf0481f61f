// silencing-probe: a program that would silence ThreadSanitizer from inside,
// through the hook that TSan asks for its options and the call that sends its
// reports elsewhere. It is never run: the test of the build's modules must
// find it, and it alone.
#include <sanitizer/common_interface_defs.h>

// Seen by TSan's library only when the program exports it.
extern "C" [[gnu::visibility("default")]] const char* __tsan_default_options();

extern "C" const char* __tsan_default_options()
{
    return "report_bugs=0";
}

int main()
{
    __sanitizer_set_report_path("/dev/null");
    return 0;
}
