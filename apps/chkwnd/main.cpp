// Jex_FullChkWnd: the check window designer of the suite.
#include "FullChkWndMain.h"

int main(int argc, char** argv)
{
    return FullChkWnd::Main(argc, argv);
}
