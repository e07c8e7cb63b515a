/* The functions a report plug-in exports: a Linux shared library ("*.so")
 * placed in the program's folder or in the database folder. VEK looks them up
 * by name; texts are UTF-8 and zero-terminated. Plain C, so a plug-in can be
 * written in any language that exports C functions. What a plug-in does when
 * it runs, and how it reaches its data, are its own. */
#ifndef VEK_PLUGIN_RELATORIO_H
#define VEK_PLUGIN_RELATORIO_H

#ifdef __cplusplus
extern "C" {
#endif

/* Required: non-zero when the library is a VEK report plug-in. */
int EumRelatorioDLL(void);
/* Optional: the plug-in's version (100 when missing). */
int PegaVersaoDLL(void);
/* Optional: the "&Relatórios" submenu to go to ("Agenda", "Gráficos",
 * "Tarifação" ...; anything else goes to "&Outros"). Buffer holds 33 bytes:
 * up to 32 characters and the zero. Non-zero when the buffer holds it. */
int PegaCategoriaDLL(char* Buffer);
/* Optional: the menu entry's caption. Buffer holds 65 bytes; Tamanho is
 * always 64. Non-zero when the buffer holds it. */
int PegaTituloDLL(char* Buffer, int Tamanho);
/* Optional: runs the report. Usuario: the code of the logged-on user, -1
 * when nobody is logged on. The answer is not used. */
int ExecutaDLL(int Usuario);

#ifdef __cplusplus
}
#endif

#endif
