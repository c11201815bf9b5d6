// Settings of AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
// for the checked build: every finding stops the program with a stack.
// Variables of the environment (ASAN_OPTIONS...) still add to them.

extern "C" {

const char *__asan_default_options()
{
    return "detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:"
           "strict_init_order=1:print_suppressions=0";
}

const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// Leaks inside Qt itself. An error that a command does not guard reaches
// the application's handler by unwinding through Qt's event delivery, which
// then drops the event it was delivering (its points and texts) and a weak
// pointer's count. Qt's own frames carry no frame pointers, so these stacks
// end at the allocating function; an object the program itself leaks is
// still reported from the program's own frames.
const char *__lsan_default_suppressions()
{
    return "leak:QArrayData::allocate\n"
           "leak:QMutableEventPoint::detach\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}

} // extern "C"
