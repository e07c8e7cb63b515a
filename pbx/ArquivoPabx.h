#pragma once
#include "pbx/Pabx.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The ".pax" programming file: section lines ("[PABX]") and key=value lines
// in a fixed order, Windows-1252, CR LF. It is read back by position: the
// reader finds a section's header and takes the values of the lines that
// follow in the order the writer wrote them; keys only document the file.
// Parts of the order depend on the version of the program that wrote it,
// recorded in the first key.
class TArquivoPabx {
public:
    // The version this program writes; its digits decide the reader's gates.
    static const QString VersaoVek;

    QStringList Linhas;        // the lines of the file read, one entry each
    int LinhaAtual = -1;       // index of the last line consumed

    // A line's key: a name, or a name, an index and a suffix ("TagRFID",
    // 3, "Nome" gives "TagRFID3Nome").
    struct Chave {
        Chave(QLatin1StringView Nome) : nome(Nome) {}
        Chave(QLatin1StringView Nome, int Indice, QLatin1StringView Sufixo = {})
            : nome(Nome), indice(Indice), sufixo(Sufixo)
        {
        }
        QLatin1StringView nome;
        int indice = -1;
        QLatin1StringView sufixo;
    };

    // Each adds the line "key=value" to the text being written.
    void GravaTexto(const Chave& Campo, QStringView Valor);
    void GravaInteiro(const Chave& Campo, qint64 Valor);
    void GravaBooleano(const Chave& Campo, bool Valor);
    void GravaDataHora(const Chave& Campo, double Valor);

    // Each steps to the next line and reads its value (the key is ignored):
    // empty, 0, false or the zero date-time when it is missing or not valid.
    QString LeTexto(const QString& Chave);
    int LeInteiro(const QString& Chave);
    bool LeBooleano(const QString& Chave);
    double LeDataHora(const QString& Chave);

    // Writes Pabx to Arquivo, replacing the previous file only when the
    // whole file was written; the file is readable by its owner only.
    // Raises VekError "Erro ao salvar arquivo pabx.\r\nErro: " + the reason.
    void SalvaArquivo(const QString& Arquivo, const TRPabx& Pabx);
    // Reads Arquivo into Pabx; false (Pabx unchanged) when it is not a ".pax"
    // text or is damaged. A model code that does not fit a byte raises
    // VekError with the code (Pabx unchanged).
    bool LeArquivo(const QString& Arquivo, TRPabx& Pabx);

    // The same, in memory.
    QByteArray Texto(const TRPabx& Pabx);
    bool LeTextoArquivo(const QByteArray& Conteudo, TRPabx& Pabx);

    // Version number of a file's first value ("4.3.1-Beta" gives 431).
    static int VersaoArquivo(const QString& Versao);

private:
    bool LeConteudo(QString Texto, TRPabx& Pabx);
    class Percurso;
    void gravaNumero(qint64 Valor);
    void gravaChave(const Chave& Campo);
    void gravaLinha(QLatin1StringView Linha);
    // The text being written, in the file's bytes.
    QByteArray texto_;
    // The text read, which Linhas refer to.
    QString textoLido_;
    int procuraLinha(const QString& Linha) const;
    QStringView valor(int linha) const;
    // First line of each section header of the lines read, by its case-folded text.
    QHash<QString, int> secoes_;
};
