#pragma once
#include <QString>
#include <QUrl>
#include <functional>

// The help: HTML pages opened in the browser, one per topic.

// Page of a topic in the tutorial and in the help; empty for a topic the
// tutorial has no page for.
QString PaginaTopico(int Topico);
// Page of a topic in the help: the tutorial's page, or one the help alone
// has (the windows the tutorial does not cover); empty for no page.
QString PaginaAjuda(int Topico);
// The folder of the help pages (beside the program) and of the tutorial.
QString PastaAjuda();
QString PastaTutorial();

// Opens a page in the browser; false when it could not.
using AbridorUrl = std::function<bool(const QUrl&)>;

// The tutorial page of the topic, when the tutorial is on and installed.
// False when there is no page for it. Failures show "Erro no tutorial VEK.".
bool MostraTutorial(int Topico, const AbridorUrl& Abre);
// The help of a topic: the tutorial page, else the help page of the topic
// (the index when it has none). Failures show "Erro no help VEK.".
void MostraAjuda(int Topico, const AbridorUrl& Abre);
// The help's first page (menu Ajuda / "&Ajuda").
void MostraIndiceAjuda(const AbridorUrl& Abre);
