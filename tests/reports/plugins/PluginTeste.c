/* Report plug-ins that go wrong, for the loader's tests: the variants are
 * chosen at build time. Each marks the test process's environment when it is
 * loaded, so a test sees whether a refused library was loaded at all. */
#include "reports/PluginRelatorio.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

__attribute__((constructor)) static void marcaCarregado(void)
{
    setenv("VEK_PLUGIN_TESTE_CARREGADO", PLUGIN_NOME, 1);
}

#if defined(QUEBRA)
/* Brings the program down while it is examined. */
int EumRelatorioDLL(void) { abort(); }
#elif defined(TRAVA)
/* Never answers when it is examined: it waits for a signal that never
 * comes, costing no processor time on a loaded machine. */
int EumRelatorioDLL(void)
{
    for (;;)
        pause();
}
#elif !defined(SEM_EUMRELATORIO)
int EumRelatorioDLL(void) { return EUMRELATORIO; }
#endif

int VersaoInterfaceDLL(void) { return VERSAO_INTERFACE; }

/* Fills every byte it is given: the host must end the text itself. */
int PegaCategoriaDLL(char* Buffer, int Tamanho)
{
    memset(Buffer, 'C', (size_t)Tamanho);
    return 1;
}

int PegaTituloDLL(char* Buffer, int Tamanho)
{
    memset(Buffer, 'T', (size_t)Tamanho);
    return 1;
}
