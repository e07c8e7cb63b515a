/*
 * Imports the old phone book file into the CONTATOS table. ConverteBase checks the database and
 * the previous edition's name. ConverteAgenda reads each 818-byte record, binds its code and texts
 * to one INSERT built from kCampos, and runs each record under its own guard so that a failing one
 * does not stop the rest. The file is then renamed to Agenda.bak, after any earlier Agenda.bak is
 * removed.
 */
#include "programming/ConversaoAgenda.h"

#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "core/util/Util.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "pbx/ArquivoDados.h"
#include "pbx/Codificacao.h"

#include <QFile>
#include <QtEndian>

namespace {

// The texts fill bytes 0 to 815 (PAG_WEB is 500 + 316), and the code takes the last two, 816 and
// 817.
constexpr int kTamanhoRegistro = 818;

// The texts of a record, in the order of the columns that receive them:
// offset and room (length byte included).
struct CampoAgenda {
    const char* coluna;
    int offset;
    int sala;
};
constexpr CampoAgenda kCampos[] = {
    {"NOME", 0, 76},           {"EMPRESA", 76, 26},        {"CARGO", 102, 26},        {"ENDERECO", 128, 76},
    {"CIDADE", 204, 52},       {"CEP", 256, 26},           {"PAIS", 282, 26},         {"OPE_PRINCIPAL", 308, 4},
    {"DDD_PRINCIPAL", 312, 4}, {"TEL_PRINCIPAL", 316, 20}, {"OPE_COMERCIAL", 336, 4}, {"DDD_COMERCIAL", 340, 4},
    {"TEL_COMERCIAL", 344, 20}, {"OPE_FAX", 364, 4},       {"DDD_FAX", 368, 4},       {"TEL_FAX", 372, 20},
    {"OPE_CELULAR", 392, 4},   {"DDD_CELULAR", 396, 4},    {"TEL_CELULAR", 400, 20},  {"OPE_RESIDENCIAL", 420, 4},
    {"DDD_RESIDENCIAL", 424, 4}, {"TEL_RESIDENCIAL", 428, 20}, {"EMAIL", 448, 52},    {"PAG_WEB", 500, 316},
};

// Each text is a length byte followed by the text. The length is capped at sala - 1, so for NOME
// (sala 76) a byte of 200 reads 75 characters and never reaches EMPRESA at 76. A zero length gives
// an empty string.
QString texto(const QByteArray& registro, int offset, int sala)
{
    const int n = std::min<int>(static_cast<quint8>(registro.at(offset)), sala - 1);
    return n > 0 ? DeWindows1252(registro.constData() + offset + 1, n) : QString();
}

// Columns and placeholders follow kCampos' order: "CODIGO,NOME,EMPRESA,..." against
// ":CODIGO,:NOME,:EMPRESA,...".
QString insercao()
{
    QString colunas = QStringLiteral("CODIGO");
    QString valores = QStringLiteral(":CODIGO");
    for (const CampoAgenda& c : kCampos) {
        colunas += QLatin1Char(',') + QLatin1String(c.coluna);
        valores += QStringLiteral(",:") + QLatin1String(c.coluna);
    }
    return QStringLiteral("INSERT INTO CONTATOS (%1) VALUES (%2)").arg(colunas, valores);
}

}

bool ConverteBase(const QString& VersaoAnterior, const QString& Pasta)
{
    // Without the database every record would fail and the file still be
    // used up: the conversion waits for a start that has the database.
    if (!BancoAberto())
        return false;
    return guard(QStringLiteral("Erro na conversão de base.\r\nErro: "), [&] {
        if (VersaoAnterior == QLatin1String("Beta - Sem Banco de Dados"))
            ConverteAgenda(Pasta);
    });
}

void ConverteAgenda(const QString& Pasta)
{
    const QString pasta = Pasta.isEmpty() ? PastaPrograma() : Pasta;
    TArquivoDados arquivo(pasta, QStringLiteral("Agenda.dat"), kTamanhoRegistro);
    if (!arquivo.Abre(false) || arquivo.NumRegistros < 1)
        return;
    arquivo.Posiciona(0);
    // The file's contents go in as bound values.
    TXQuery query(insercao());
    QByteArray registro;
    for (int i = 0; i < arquivo.NumRegistros; ++i) {
        // A short read ends the loop; the contacts already inserted stay and the file is still
        // renamed.
        if (arquivo.Le(registro) != kTamanhoRegistro)
            break;
        guard(QStringLiteral("Erro ao inserir contato no Banco de Dados.\r\nErro: "), [&] {
            // The contact's code is the little-endian 16-bit value in the last two bytes.
            query.bind(QStringLiteral("CODIGO"),
                       qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(registro.constData()) + 816));
            for (const CampoAgenda& c : kCampos)
                query.bind(QLatin1String(c.coluna), texto(registro, c.offset, c.sala));
            query.exec();
        });
    }
    arquivo.Fecha();
    QFile::remove(pasta + QStringLiteral("Agenda.bak"));
    QFile::rename(pasta + QStringLiteral("Agenda.dat"), pasta + QStringLiteral("Agenda.bak"));
}
