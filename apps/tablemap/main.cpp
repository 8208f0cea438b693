// Jex_Tablemap: the classic table-layout editor of the check window.
#include "TablemapMain.h"

int main(int argc, char** argv)
{
    return Tablemap::Main(argc, argv);
}
