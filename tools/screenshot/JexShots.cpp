/*
 * Keeps the registry in a function-local static, so registrars in other files' initialisers always
 * find it built.
 */
#include "JexShots.h"

std::vector<JexShot>& JexShots()
{
    static std::vector<JexShot> shots;
    return shots;
}
