/* An example report plug-in: the days of the current month with their
 * weekdays, shown in VEK's preview, under "&Relatórios" > "Agenda". Build it
 * with the program and copy "calendario_mes.so" into the folder "Relatorios"
 * beside the program. */
#include "reports/PluginRelatorio.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

static void copia(char* destino, int tamanho, const char* texto)
{
    /* A size of zero or less writes nothing; otherwise the text is cut to Tamanho - 1 bytes and
       terminated, so "Agenda" in 4 bytes becomes "Age". */
    if (tamanho <= 0)
        return;
    strncpy(destino, texto, (size_t)tamanho - 1);
    destino[tamanho - 1] = '\0';
}

int EumRelatorioDLL(void) { return 1; }
int VersaoInterfaceDLL(void) { return VEK_RELATORIO_INTERFACE; }
int PegaVersaoDLL(void) { return 101; }

int PegaCategoriaDLL(char* Buffer, int Tamanho)
{
    copia(Buffer, Tamanho, "Agenda");
    return 1;
}

int PegaTituloDLL(char* Buffer, int Tamanho)
{
    copia(Buffer, Tamanho, "Calendário do Mês");
    return 1;
}

int ExecutaDLL(int Usuario, const VekRelatorioHost* Host)
{
    static const char* const semana[] = {"Domingo", "Segunda-feira", "Terça-feira", "Quarta-feira",
                                         "Quinta-feira", "Sexta-feira", "Sábado"};
    char linhas[31 * 40];
    char titulo[64];
    char resumo[64];
    size_t usado = 0;
    time_t agora = time(NULL);
    struct tm dia;
    int mes;
    /* Without a host of the same interface, or without its list call, nothing is shown and 1 is
       returned. */
    if (!Host || Host->Interface != VEK_RELATORIO_INTERFACE || !Host->MostraLista)
        return 1;
    localtime_r(&agora, &dia);
    mes = dia.tm_mon;
    snprintf(titulo, sizeof titulo, "Calendário %02d/%04d", mes + 1, dia.tm_year + 1900);
    linhas[0] = '\0';
    /* mktime carries each day number past the month's end into the next month, which ends the
       loop; the size test also stops it once snprintf reports more than the buffer had left. */
    for (dia.tm_mday = 1; usado < sizeof linhas; ++dia.tm_mday) {
        struct tm d = dia;
        d.tm_isdst = -1;
        /* At noon a daylight-saving shift of one hour cannot move the normalised date. */
        d.tm_hour = 12;
        mktime(&d);
        if (d.tm_mon != mes)
            break;
        usado += (size_t)snprintf(linhas + usado, sizeof linhas - usado, "%02d/%02d\t%s\n", d.tm_mday, mes + 1,
                                  semana[d.tm_wday]);
    }
    if (Usuario >= 0)
        snprintf(resumo, sizeof resumo, "Pedido pelo usuário %d", Usuario);
    else
        snprintf(resumo, sizeof resumo, "Pedido sem usuário");
    /* The host's answer becomes ExecutaDLL's answer. */
    return Host->MostraLista(Host->Contexto, titulo, "Dia\tDia da semana", linhas, resumo);
}
