/* Report plug-ins for the loader's tests, exporting only the plug-in
 * functions; the variants are chosen at build time. Each marks the test
 * process's environment when it is loaded, and when it runs, so a test sees
 * whether a library was loaded at all and with which user it ran. */
#include "reports/PluginRelatorio.h"

#include <stdio.h>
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

/* 32 characters and no zero: the host must end the text itself. */
int PegaCategoriaDLL(char* Buffer)
{
    memset(Buffer, 'C', 32);
    return 1;
}

#if defined(QUEBRA_TITULO)
/* Says it is a report and gives its category, then goes down. */
int PegaTituloDLL(char* Buffer, int Tamanho)
{
    (void)Buffer;
    (void)Tamanho;
    abort();
}
#else
/* Fills every byte it is given. */
int PegaTituloDLL(char* Buffer, int Tamanho)
{
    memset(Buffer, 'T', (size_t)Tamanho);
    return 1;
}
#endif

int ExecutaDLL(int Usuario)
{
    char usuario[16];
    snprintf(usuario, sizeof usuario, "%d", Usuario);
    setenv("VEK_PLUGIN_TESTE_EXECUTADO", usuario, 1);
    return 0;
}
