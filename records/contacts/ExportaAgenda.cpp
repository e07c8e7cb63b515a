/*
 * Writes the filtered phone-book list to a text file. SalvaListaContatos runs the CONTATOS query
 * that MontaFiltroAgenda builds for the reader and copies each row into a column map.
 * LinhasContatoAgenda formats five lines from that map. The whole text is then encoded and written
 * through QSaveFile in one go.
 */
#include "records/contacts/ExportaAgenda.h"

#include "core/db/XQuery.h"
#include "platform/VekError.h"

#include <QSaveFile>
#include <QStringEncoder>

QStringList LinhasContatoAgenda(const QVariantMap& l)
{
    // A missing column reads as empty text, and every value is trimmed.
    auto v = [&](const char* c) { return l.value(QString::fromLatin1(c)).toString().trimmed(); };
    QStringList linhas;
    linhas << QStringLiteral("Nome: ") + v("NOME") + QStringLiteral("   Código: ") + v("CODIGO")
                  + QStringLiteral("   Empresa: ") + v("EMPRESA");
    // The main phone always appears, as "()" when empty. Each of the other four appears only when
    // it has an area code or a number. For example, main (11)5555 with nothing else gives
    // "Telefones: (11)5555".
    QString fones = QStringLiteral("Telefones: (") + v("DDD_PRINCIPAL") + QLatin1Char(')') + v("TEL_PRINCIPAL");
    for (const char* s : {"COMERCIAL", "FAX", "CELULAR", "RESIDENCIAL"}) {
        const QString ddd = l.value(QStringLiteral("DDD_") + QLatin1String(s)).toString().trimmed();
        const QString tel = l.value(QStringLiteral("TEL_") + QLatin1String(s)).toString().trimmed();
        if (!ddd.isEmpty() || !tel.isEmpty())
            fones += QStringLiteral("  (") + ddd + QLatin1Char(')') + tel;
    }
    linhas << fones;
    QString endereco = QStringLiteral("Endereço: ");
    // Each non-empty part among address, city and state is followed by two blanks. The postal code
    // is appended last with no separator.
    for (const char* c : {"ENDERECO", "CIDADE", "ESTADO"})
        if (!v(c).isEmpty())
            endereco += v(c) + QStringLiteral("  ");
    endereco += v("CEP");
    linhas << endereco;
    QString eletronico = QStringLiteral("End. Eletrônico: ");
    if (!v("EMAIL").isEmpty())
        eletronico += v("EMAIL") + QStringLiteral("  ");
    eletronico += v("PAG_WEB");
    // The fifth, empty line separates one contact from the next.
    linhas << eletronico << QString();
    // Each line ends in "\r" here, and SalvaListaContatos adds "\r\n", so every line in the file
    // ends with "\r\r\n".
    for (QString& s : linhas)
        s += QLatin1Char('\r');
    return linhas;
}

QString NomeArquivoAgenda(const QString& escolhido)
{
    // The match is anywhere in the name and case-sensitive: "a.txt.bak" is kept as it is, while
    // "A.TXT" becomes "A.TXT.txt".
    return escolhido.contains(QStringLiteral(".txt")) ? escolhido : escolhido + QStringLiteral(".txt");
}

int SalvaListaContatos(const TRConfAgenda& filtro, const TLeitorAgenda& leitor, const QString& arquivo)
{
    QString onde;
    QVariantMap valores;
    MontaFiltroAgenda(filtro, leitor, onde, valores);
    TXQuery q(QStringLiteral("SELECT * FROM CONTATOS WHERE") + onde);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    QStringList linhas;
    int n = 0;
    // n grows once per row in the loop's step, so it ends as the number of contacts written.
    for (q.open(); !q.eof(); q.next(), ++n) {
        QVariantMap linha;
        for (int i = 0; i < q.fieldCount(); ++i)
            linha.insert(q.fieldName(i).toUpper(), q.field(i).value());
        linhas << LinhasContatoAgenda(linha);
    }
    QStringEncoder cp1252("windows-1252");
    QByteArray bytes;
    for (const QString& l : std::as_const(linhas))
        bytes += QByteArray(cp1252.encode(l)) + "\r\n";
    QSaveFile f(arquivo);
    // The file is replaced only on commit. A query that returns no rows still writes an empty file
    // and answers 0.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw VekError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(arquivo, f.errorString()));
    return n;
}
