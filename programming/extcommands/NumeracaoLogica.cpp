/*
 * Lays out the extensions of the working copy into rack/board positions according to the PBX
 * model, and builds the logical-numbering table from them (row 0 holds the titles). The same file
 * validates the table rows, writes them back, and queues programming code 55. It also fills and
 * reads the report's scratch table NUMERACAOLOGICA, and handles the numeric cell input and grid of
 * the web page. Positions are kept 1-based (position j + 1 for extension index j), while rows and
 * commands use the extension index. The fixed number of an extension is its index plus
 * fwNumeracaoIni.
 */
#include "programming/extcommands/NumeracaoLogica.h"

#include "core/db/Esquema.h"
#include "core/db/Transaction.h"
#include "core/db/XQuery.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/extcommands/ProgsRamal.h"
#include "pbx/Pacote.h"

#include <QHash>

namespace {

// This bound keeps every loop over extensions within the Pabx::Ramais-sized arrays.
int NumRamais(const TRProgramacoes& Edicao) { return std::min<int>(Edicao.fwNumRamais, Pabx::Ramais); }

bool QuatroPorPlaca(quint8 Modelo) { return Modelo == 0x10 || Modelo == 0x20 || Modelo == 0x25; }

} // namespace

TNumeracaoLogica::TNumeracaoLogica(const TRPabx& Pabx, const TRProgramacoes& Edicao)
{
    const quint8 modelo = Edicao.fbTipo;
    // The model code selects one of three layouts. The layout fills posicoes_ and sombras_, which
    // the rows read below.
    if (QuatroPorPlaca(modelo))
        MontaQuatroPorPlaca(Edicao);
    else if ((modelo >= 0x11 && modelo <= 0x17) || modelo == 0x24 || modelo == 0x26)
        MontaBastidores(Edicao);
    else
        MontaPlacas(Edicao);

    linhas_.push_back({QStringLiteral("Bastidor/Placa"), QStringLiteral("Num. Fixa"), QStringLiteral("Num. Lógica"),
                       QStringLiteral("Nome/Usuário"), false, Pabx::Nenhum});
    const TNumeracao numeracao(Pabx, Edicao);
    // Extensions that TNumeracao rejects get no row, so row r does not necessarily correspond to
    // extension r - 1.
    for (int j = 0; j < NumRamais(Edicao); ++j) {
        if (!numeracao.RamalValido(quint16(j)))
            continue;
        linhas_.push_back({posicoes_[j + 1], QString::number(j + Pabx.fwNumeracaoIni), Edicao.fsNumeracao[j],
                           Edicao.Ramais[j].fsNomeUsuario, sombras_[j + 1], quint16(j)});
    }
}

QString TNumeracaoLogica::Posicao(int Posicao) const
{
    return Posicao >= 1 && Posicao <= Pabx::Ramais ? posicoes_[Posicao] : QString();
}

void TNumeracaoLogica::MontaQuatroPorPlaca(const TRProgramacoes& Edicao)
{
    for (int i = 0; i < NumRamais(Edicao); ++i) {
        // Four extensions share a board on rack 0. For example, indices 0..3 give "0/1" (shaded,
        // an odd board) and index 5 gives "0/2".
        const int placa = i / 4 + 1;
        posicoes_[i + 1] = QStringLiteral("0/") + QString::number(placa);
        sombras_[i + 1] = placa % 2 == 1;
    }
}

void TNumeracaoLogica::MontaBastidores(const TRProgramacoes& Edicao)
{
    // Index 0 is unused, so capacidade[r] is the board count of rack r.
    std::array<int, 7> capacidade{};   // racks 1-6
    const auto define = [&](std::initializer_list<int> c) {
        int r = 1;
        for (int v : c)
            capacidade[r++] = v;
    };
    switch (Edicao.fbTipo) {
    case 0x11: case 0x12: case 0x24: case 0x26: define({16}); break;
    case 0x13: define({16, 16}); break;
    case 0x14: define({16, 15, 15}); break;
    case 0x15: define({16, 15, 16, 15}); break;
    case 0x16: define({16, 15, 16, 15, 16, 15}); break;
    default: break;
    }
    int bastidor = 1;
    // porta starts at 7, so the first position moves to port 0 of the next board. The first board
    // number is 1 with no trunks, or 2 or 3 when one or two trunk boards come first.
    int porta = 7;
    int placa = Edicao.fbNumTroncos == 0 ? 0 : Edicao.fbNumTroncos <= 8 ? 1 : 2;
    for (int pos = 1; pos <= NumRamais(Edicao); ++pos) {
        if (++porta == 8) {
            porta = 0;
            ++placa;
        }
        // With eight ports per board, a rack fills when the board number passes its capacity. For
        // model 0x13 with no trunks, positions 1..128 land on rack 1 and position 129 is "2/1".
        // After rack 6 the remaining positions stay empty.
        if (placa > capacidade[bastidor]) {
            if (bastidor == 6)
                break;
            ++bastidor;
            placa = 1;
        }
        posicoes_[pos] = QString::number(bastidor) + QLatin1Char('/') + QString::number(placa);
        sombras_[pos] = placa % 2 == 1;
    }
}

void TNumeracaoLogica::MontaPlacas(const TRProgramacoes& Edicao)
{
    int placa = 0;
    // Trunk boards take board numbers before any extension, but they get no positions.
    if (Edicao.fbNumPlacaTcoNormal > 0)
        ++placa;
    if (Edicao.fbNumPlacaTcoIdent > 0)
        ++placa;
    int pos = 1;
    const auto preenche = [&](int quantidade, const QString& bastidor, const char* tipo) {
        // Positions stop at Pabx::Ramais even when the boards declare more ports.
        for (int k = 0; k < quantidade && pos <= Pabx::Ramais; ++k, ++pos) {
            posicoes_[pos] = bastidor + QLatin1Char('/') + QString::number(placa) + QLatin1String(tipo);
            sombras_[pos] = placa % 2 == 1;
        }
    };
    if (Edicao.fbNumPlacaServicos > 0) {
        ++placa;
        preenche(4, QStringLiteral("1"), " - Ramal Serviços");
    }
    const auto placas = [&](int n, int portas, const char* tipo) {
        for (int b = 0; b < n; ++b) {
            ++placa;
            // The rack is board / 11 + 1, so boards 1..10 are on rack 1 and board 11 starts rack
            // 2. The service board is always labelled rack 1.
            preenche(portas, QString::number(placa / 11 + 1), tipo);
        }
    };
    placas(Edicao.fwNumPlacaRal08, 8, " - Ramal 08");
    placas(Edicao.fwNumPlacaRal16, 16, " - Ramal 16");
    placas(Edicao.fwNumPlacaInterfone, 16, " - Interfone 16");
}

QString TNumeracaoLogica::Valida(const std::vector<Linha>& Linhas)
{
    QHash<QString, QList<size_t>> porNumero;
    // Rows are grouped by logical number so that duplicates can be found. Row 0, the title row, is
    // skipped.
    for (size_t r = 1; r < Linhas.size(); ++r)
        porNumero[Linhas[r].Logico].append(r);
    // The first offending row in order decides the message. An empty number is reported before a
    // duplicate. If rows 3 and 7 share "201", the text names row 3's and row 7's fixed numbers.
    for (size_t r = 1; r < Linhas.size(); ++r) {
        const Linha& l = Linhas[r];
        if (l.Logico.isEmpty())
            return QStringLiteral("Error: Dados incompletos, ramal ") + l.Fixo;
        for (size_t outra : porNumero.value(l.Logico))
            if (outra != r)
                return QStringLiteral("Error: Ramais iguais (") + l.Fixo + QStringLiteral(" - ") +
                       Linhas[outra].Fixo + QLatin1Char(')');
    }
    return {};
}

QString DefineBastidorPlaca(const TRPabx& Pabx, const TRProgramacoes& Edicao, quint16 Indice)
{
    const quint8 modelo = Edicao.fbTipo;
    if (QuatroPorPlaca(modelo))
        return QStringLiteral("0/") + QString::number(Indice / 4 + 1);
    const bool comRacks = (modelo >= 0x11 && modelo <= 0x17) || (modelo >= 0x21 && modelo <= 0x26);
    if (!comRacks)
        return QStringLiteral("0/0");
    const int troncos = Edicao.fbNumTroncos;
    // The trunk count sets how many indices rack 1 loses: 0 to 4 or exactly 8 trunks remove 8, 5
    // to 7 remove none, and more than 8 remove 16.
    const int t = troncos <= 4 || troncos == 8 ? 8 : troncos <= 7 ? 0 : 16;
    const int m = Pabx.fwNumMaxRamais;
    // The first index beyond racks 1..6; -1 where the model has no such rack.
    int limites[6] = {-1, -1, -1, -1, -1, -1};
    const auto define = [&](std::initializer_list<int> l) {
        int i = 0;
        for (int v : l)
            limites[i++] = v;
    };
    switch (modelo) {
    case 0x11: case 0x12: define({m - t}); break;
    case 0x13: define({128 - t, 256}); break;
    case 0x14: define({128 - t, 248, 240}); break;
    case 0x15: define({128 - t, 248, 368, 496}); break;
    case 0x16: define({128 - t, 248, 368, 496, 624, 744}); break;
    case 0x21: define({128 - t, 248, 376}); break;
    case 0x22: define({128 - t, 248, 384, 504}); break;
    case 0x23: define({128 - t, 248, 384, 504, 640, 760}); break;
    case 0x24: case 0x26: define({m}); break;
    default: break;
    }
    // The board number is index / 8 minus the rack's base. For model 0x13 with no trunks, the
    // limits are {120, 256}. Index 0 gives "1/1", and index 130 is in rack 2 with 16 - 15, giving
    // "2/1".
    static constexpr int base[6] = {-1, 15, 30, 46, 61, 77};
    const int b = Indice / 8;
    // Racks are tried in order and the first limit above the index wins. An index past every
    // limit, or a model with no limits, gives "0/0".
    for (int rack = 0; rack < 6; ++rack)
        if (limites[rack] >= 0 && Indice < limites[rack])
            return QString::number(rack + 1) + QLatin1Char('/') + QString::number(quint8(b - base[rack]));
    return QStringLiteral("0/0");
}

void EfeProgNumeracaoLogica(TContextoComandos& C, quint8 Web)
{
    Comandos::Efetua(QStringLiteral("Erro ao efetuar programação numeração lógica.\r\nErro: "), [&] {
        // The start packet (code 67) goes first, so every code-55 entry below follows it in the
        // queue.
        C.ArmazenaPacote(55, MontaProgramacao(QString(), 67, Pabx::Nenhum, false),
                         QStringLiteral("Inicializa programação numeração flexivel"), Web);
        const TNumeracao n = C.Numeracao();
        for (int i = 0; i < NumRamais(C.Edicao); ++i) {
            if (!n.RamalValido(quint16(i)))
                continue;
            C.Armazena(55, n.RamalFixo(quint16(i)) + C.Edicao.fsNumeracao[i], DescricaoNumeroFlexivel(C, quint16(i)),
                       Web);
        }
    });
}

bool ProgramaNumeracaoLogica(TContextoComandos& C, const std::vector<TNumeracaoLogica::Linha>& Linhas)
{
    // The row checks are shown as they stand; only a failure gets the frame.
    const QString erro = TNumeracaoLogica::Valida(Linhas);
    if (!erro.isEmpty()) {
        Mensagens().error(erro);
        return false;
    }
    return guard(QStringLiteral("Erro ao programar numeração lógica.\r\nErro: "), [&] {
        for (size_t r = 1; r < Linhas.size(); ++r) {
            const auto& l = Linhas[r];
            if (l.Indice >= Pabx::Ramais)
                continue;
            // The names and numbers go into the working copy before EfeProgNumeracaoLogica, which
            // reads fsNumeracao from C.Edicao.
            C.Edicao.Ramais[l.Indice].fsNomeUsuario = l.Nome;
            C.Edicao.fsNumeracao[l.Indice] = l.Logico;
        }
        EfeProgNumeracaoLogica(C, 0);
    });
}

bool PreencheTabelaNumeracaoLogica(const TNumeracaoLogica& Tabela)
{
    return guard(QStringLiteral("Problemas ao cria tabela de numeração logica.\r\nErro: "), [&] {
        {
            TAtualizaEsquema esquema(QStringLiteral("NUMERACAOLOGICA"));
            esquema.criaTabela(
                QStringLiteral("NUMERACAOLOGICA"),
                QStringLiteral("BT_PLACA CHAR(50), RM_FISICO CHAR(50), RM_LOGICO CHAR(50), NM_USUARIO CHAR(50)"));
            esquema.conclui();
        }
        Transaction t;
        TXQuery(QStringLiteral("DELETE FROM NUMERACAOLOGICA")).exec();
        TXQuery q(
            QStringLiteral("INSERT INTO NUMERACAOLOGICA(BT_PLACA,RM_FISICO,RM_LOGICO,NM_USUARIO) VALUES (?,?,?,?)"));
        // The title row is inserted like any other row. Each value is cut to 50 characters to fit
        // the CHAR(50) columns.
        for (const auto& l : Tabela.Linhas()) {
            q.bind(0, l.BastidorPlaca.left(50));
            q.bind(1, l.Fixo.left(50));
            q.bind(2, l.Logico.left(50));
            q.bind(3, l.Nome.left(50));
            q.exec();
        }
        t.commit();
    });
}

bool SalvaNomesNumeracaoLogica(TRProgramacoes& Edicao, const std::vector<TNumeracaoLogica::Linha>& Linhas)
{
    // All rows are checked before any name is written, so a refusal changes nothing.
    for (size_t r = 1; r < Linhas.size(); ++r)
        if (Linhas[r].Logico.isEmpty()) {
            Mensagens().error(QStringLiteral("Error: Dados Incompletos"));
            return false;
        }
    for (size_t r = 1; r < Linhas.size(); ++r)
        if (Linhas[r].Indice < Pabx::Ramais)
            Edicao.Ramais[Linhas[r].Indice].fsNomeUsuario = Linhas[r].Nome;
    return true;
}

namespace {
void ValorMaximo(const TRPabx& Vivo)
{
    Mensagens().error(QStringLiteral("Valor máximo ") + QString::number(Vivo.fiNumeracaoMax));
}
}

bool AceitaTeclaNumero(const TRPabx& Vivo, const QString& Celula, QChar Tecla, int MaximoCaracteres)
{
    // Control keys such as backspace pass before the length check, so a full cell can still be
    // edited.
    if (Tecla.unicode() < 32)
        return true;
    if (Celula.size() >= MaximoCaracteres || Tecla < QLatin1Char('0') || Tecla > QLatin1Char('9'))
        return false;
    bool ok = false;
    // The cell as it would be after the key is compared with the limit. With fiNumeracaoMax 2999,
    // "300" plus '0' gives 3000 and is refused. A value that does not parse is refused the same
    // way.
    const qint64 valor = (Celula + Tecla).toLongLong(&ok);
    if (!ok || valor > Vivo.fiNumeracaoMax) {
        ValorMaximo(Vivo);
        return false;
    }
    return true;
}

QString ProximoNumeroLogico(const TRPabx& Vivo, const QString& Celula)
{
    bool ok = false;
    const qint64 valor = Celula.trimmed().toLongLong(&ok);
    // An unreadable cell gives an empty answer with no message.
    if (!ok)
        return {};
    if (valor >= Vivo.fiNumeracaoMax) {
        ValorMaximo(Vivo);
        return {};
    }
    return QString::number(valor + 1);
}

QList<QStringList> GradeNumeracaoLogica(const TRPabx& Vivo, const TRProgramacoes& Edicao)
{
    QList<QStringList> grade{{QStringLiteral("Num Fixo"), QStringLiteral("Num Log"), QStringLiteral("Central")}};
    const TNumeracao numeracao(Vivo, Edicao);
    // "Mestre" appears on every extension row only when slave PBXs are configured.
    const QString central = Edicao.fwNumRamaisEscravos != 0 ? QStringLiteral("Mestre") : QString();
    for (int j = 0; j < NumRamais(Edicao); ++j)
        if (numeracao.RamalValido(quint16(j)))
            grade << QStringList{QString::number(j + Vivo.fwNumeracaoIni), Edicao.fsNumeracao[j], central};
    const int escravos = std::min<int>(Edicao.fwNumRamaisEscravos, Pabx::NumeracaoEscravos);
    int contador = 0;
    QChar anterior;
    for (int k = 0; k < escravos; ++k) {
        // An entry's first character is its slave digit, and the text from position 2, up to 8
        // characters, is its number. The fixed-number counter restarts whenever the digit changes,
        // so digits 1, 1, 2 give counters 0, 1, 0.
        const QString& entrada = Edicao.fsNumeracaoEscravos[k];
        const QChar escrava = entrada.isEmpty() ? QChar() : entrada.front();
        if (k > 0 && escrava != anterior)
            contador = 0;
        anterior = escrava;
        grade << QStringList{QString::number(contador + Vivo.fwNumeracaoIni), entrada.mid(2, 8),
                             QStringLiteral("Escrava-") + escrava};
        ++contador;
    }
    return grade;
}

QList<QStringList> LeTabelaNumeracaoLogica()
{
    QList<QStringList> linhas;
    TXQuery q(QStringLiteral("SELECT BT_PLACA,RM_FISICO,RM_LOGICO,NM_USUARIO FROM NUMERACAOLOGICA"));
    q.open();
    while (!q.eof()) {
        QStringList l;
        for (int c = 0; c < 4; ++c) {
            QString v = q.field(c).asString();
            // Only trailing blanks are cut. These are the padding that CHAR(50) adds.
            while (v.endsWith(QLatin1Char(' ')))
                v.chop(1);
            l << v;
        }
        linhas << l;
        q.next();
    }
    return linhas;
}

QList<QStringList> RelatorioNumeracaoLogica(const TRPabx& Vivo, const TRProgramacoes& Edicao)
{
    const TNumeracaoLogica tabela(Vivo, Edicao);
    QList<QStringList> linhas;
    if (!PreencheTabelaNumeracaoLogica(tabela))
        return linhas;
    // linhas is assigned only when the read returns, so a failed read leaves it empty.
    guard(QStringLiteral("Problemas ao cria tabela de numeração logica.\r\nErro: "),
          [&] { linhas = LeTabelaNumeracaoLogica(); });
    return linhas;
}
