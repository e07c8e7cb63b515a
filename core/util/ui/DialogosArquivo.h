#pragma once
#include <QString>

class QWidget;

// The program's file dialogs: they open where PastaDialogos says, remember
// the folder of the file chosen and write dates and sizes as the rest of the
// program does (Qt's file model writes them in the system's language).
// Empty when cancelled.
QString EscolheArquivoAbrir(QWidget* Pai, const QString& Titulo, const QString& Filtro = {});
QString EscolheArquivoSalvar(QWidget* Pai, const QString& Titulo, const QString& Sugerido,
                             const QString& Filtro = {});
