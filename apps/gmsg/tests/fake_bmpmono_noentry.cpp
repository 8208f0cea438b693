// A library that loads but has no conversion entry.
extern "C" __attribute__((visibility("default"))) int BmpMonoMissing()
{
    return 0;
}
