#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

// The register, matrix and prefix files are 8-bit Windows-1252 text with CRLF lines.
namespace ArquivoTexto {

// Calls linha for every line (line break removed) until it returns false.
// False when the file cannot be opened.
bool PercorreLinhas(const QString& caminho, const std::function<bool(const QString&)>& linha);

// Like PercorreLinhas, but a file that cannot be opened raises the open error.
void LeLinhas(const QString& caminho, const std::function<bool(const QString&)>& linha);

// Writes the lines with CRLF, replacing the file only once all of it is written.
void GravaLinhas(const QString& caminho, const QStringList& linhas);

// A decimal integer made only of digits (no blanks, no sign).
bool ParaInteiro(QStringView texto, int& valor);

// The 1-based column range of a fixed-column line (shorter lines give what is there).
inline QStringView Colunas(const QString& linha, int primeira, int ultima)
{
    return QStringView(linha).mid(primeira - 1, ultima - primeira + 1);
}

QString MensagemAbertura(const QString& caminho);
}
