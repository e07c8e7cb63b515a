#pragma once
#include "core/state/Acessos.h"
#include "records/events/Evento.h"

#include <QString>
#include <QStringList>
#include <QMutex>
#include <QThreadPool>
#include <optional>

// The access-control pages of the web folder ("acessos", "fotoacessos",
// "progacessos", "usuacessos", each as .htm and .wml). The program rewrites
// only the lines between "<!--BEGIN-->" and "<!--END-->"; a page without both
// markers is left as it is. Every text from a name is escaped.

// The folder the pages and the web copy of the newest access photo
// ("FT000.JPG") are written to: the web server's Caminho, a relative one
// inside the program's data folder (never the folder the program was started in).
QString PastaPaginasAcessos();

// What the pages show, taken on the main thread before the writer starts.
struct TInstantaneoAcessos {
    bool Ativo = false;          // web server setting
    QString Caminho;             // web folder
    std::optional<TEvento> Evento;
    QString Autorizador;         // the authoriser column of the event row
    TRAcessos Acessos;
};
// The snapshot of the program's settings for an event (none: only the device pages).
TInstantaneoAcessos InstantaneoAcessos(const std::optional<TEvento>& Evento);

// Row texts.
QString LinhaEventoAcesso(const TInstantaneoAcessos& Dados, bool Wml);
QStringList LinhasProgAcessos(const TRAcessos& Acessos, bool Wml);
QStringList LinhasUsuAcessos(const TRAcessos& Acessos, bool Wml);

// Page changes on the lines of a page; false when the markers are missing.
bool InsereAcesso(QStringList& Pagina, const QString& Linha, int Maximo = 20);
bool SubstituiEntreMarcas(QStringList& Pagina, const QStringList& Linhas);

// Rewrites the eight pages of Dados (nothing while the web server is off);
// each page goes through a save file, so a reader never sees half a page.
// Throws VekError with the page's text on the first failure.
void EscrevePaginasAcessos(const TInstantaneoAcessos& Dados);

// Writes the pages on one idle-priority worker, one snapshot after the other.
class TEscritorAcessos {
public:
    TEscritorAcessos();
    ~TEscritorAcessos();
    void Publica(TInstantaneoAcessos Dados);
    // Waits until every snapshot handed over is written.
    void Espera();
    // The failure of the last run, empty when it went well.
    QString UltimaFalha() const;

private:
    QThreadPool pool_;
    mutable QMutex mutex_;
    QString falha_;
};
TEscritorAcessos& EscritorAcessos();
