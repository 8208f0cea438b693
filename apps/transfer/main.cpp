// Jex_Transfer: sends, receives and collects journals for many branches and ECRs at once.

#include "BatchMain.h"

int main(int argc, char** argv)
{
    return BatchMain(argc, argv);
}
