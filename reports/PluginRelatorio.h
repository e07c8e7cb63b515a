/* The interface between VEK and a report plug-in: a Linux shared library
 * ("*.so") placed in the folder "Relatorios" beside the program or in the
 * database folder. VEK looks the functions up by name; texts are UTF-8 and
 * zero-terminated. Plain C, so a plug-in can be written in any language that
 * exports C functions. */
#ifndef VEK_PLUGIN_RELATORIO_H
#define VEK_PLUGIN_RELATORIO_H

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface. A plug-in built for another version is
 * refused. */
#define VEK_RELATORIO_INTERFACE 1

/* What VEK offers a running plug-in. Valid only during ExecutaDLL. */
typedef struct VekRelatorioHost {
    int Interface; /* VEK_RELATORIO_INTERFACE */
    void* Contexto;
    /* Shows a list report in VEK's preview (print, save, export) and returns
     * when the preview closes. Colunas: the captions separated by '\t';
     * Linhas: the rows separated by '\n', their cells by '\t'; Resumo: the
     * closing lines separated by '\n' (may be NULL). Answers 0 when shown,
     * non-zero when it failed (VEK has shown the reason). */
    int (*MostraLista)(void* Contexto, const char* Titulo, const char* Colunas, const char* Linhas,
                       const char* Resumo);
} VekRelatorioHost;

/* Required: non-zero when the library is a VEK report plug-in. */
int EumRelatorioDLL(void);
/* Required: VEK_RELATORIO_INTERFACE as the plug-in was built. */
int VersaoInterfaceDLL(void);
/* Optional: the plug-in's own version (100 when missing). */
int PegaVersaoDLL(void);
/* Optional: the "&Relatórios" submenu to go to ("Agenda", "Gráficos",
 * "Tarifação" ...; anything else goes to "Outros"). At most Tamanho bytes are
 * written; non-zero when the buffer holds it. */
int PegaCategoriaDLL(char* Buffer, int Tamanho);
/* Optional: the menu entry's caption, as PegaCategoriaDLL. */
int PegaTituloDLL(char* Buffer, int Tamanho);
/* Optional: runs the report. Usuario: the code of the logged-on user, -1
 * when nobody is logged on. The answer is not used. */
int ExecutaDLL(int Usuario, const VekRelatorioHost* Host);

#ifdef __cplusplus
}
#endif

#endif
