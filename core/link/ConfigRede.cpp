/*
 * Makes the single settings instance on first use, with this computer's address.
 */
#include "ConfigRede.h"

#include "EnderecosLocais.h"

TConfigRede& ConfigRede()
{
    static TConfigRede config = [] {
        TConfigRede c;
        c.IPComputador = IPLocal();
        return c;
    }();
    return config;
}
