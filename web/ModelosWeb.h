#pragma once
#include "web/ItensWeb.h"

#include <QString>
#include <QStringList>

// The two page templates of the web replies: "script.htm", whose line
// "//#SCRIPT" receives a screen's script lines, and "erro.htm", which also
// holds a line "#ERRO" for the message. Each has a built-in page for when its
// file is missing or unreadable; an empty "script.htm" gives empty pages,
// which the dispatch answers as a failure.
class TModelosWeb {
public:
    // Reads both files from the folder (once: a loaded text is kept).
    void Carrega(const QString& Pasta);
    // While "script.htm" was read empty, reads it again, so that the file
    // mended serves the next request (the error page stays as loaded).
    void RecarregaScriptVazio();
    // Sets the texts directly (tests); nothing is read again.
    void Define(const QString& Script, const QString& Erro);

    const QString& Script() const { return script_; }
    const QString& Erro() const { return erro_; }

    // "script.htm" with the lines inserted.
    QString PaginaScript(const QStringList& Linhas) const;
    // "erro.htm" with the message in an alert and in the page (escaped for each).
    QString PaginaErro(const QString& Mensagem) const;

    // The lines, each ended by CR LF, inserted before the first line that is
    // "//#SCRIPT" (ignoring case); the lines of the result end in CR LF.
    static QString InsereLinhas(const QString& Modelo, const QStringList& Linhas);

    static const QString ScriptPadrao;
    static const QString ErroPadrao;

private:
    // A template cut at its marker once, for the pages built from it: the
    // text before the lines and the text after them.
    struct Partes {
        QString Antes;
        QString Depois;
        bool TemMarcador = false;
    };
    static Partes parte(const QString& modelo);
    static QString junta(const Partes& partes, const QStringList& linhas);

    QString pasta_;
    QString script_;
    QString erro_;
    Partes partesScript_;
};
