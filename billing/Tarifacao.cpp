/*
 * Creates the billing tables, loads tariffs, carriers, settings and holidays into the global lists
 * and the engine, and rates one stored call. IniciaTarifacao builds the engine from the folder,
 * then fills fresh lists from the database. IniciaTarifacaoNoBanco reloads only the database part
 * once the lists exist. TarifaLigacao picks the call's carrier, takes the first of that carrier's
 * tariffs that fits the call through TarifaDaChamada, and prices the call's duration with the
 * engine, seeded by SementeChamada.
 */
#include "billing/Tarifacao.h"
#include "billing/ConfiguracaoTarifacao.h"
#include "calls/Chamada.h"
#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/state/Vek.h"
#include "core/util/Util.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <optional>

void AtualizaTabelasTarifacao()
{
    TAtualizaEsquema e(QStringLiteral("TARIFACAO"));
    e.criaTabela(QStringLiteral("TARIFACAO"),
                 QStringLiteral("DDD VARCHAR(4), NUMERO VARCHAR(20), OPERADORA INTEGER, CIDADE VARCHAR(40), "
                                "ESTADO VARCHAR(2), RETARDO TIME, LUCRO_CHAMADA INTEGER, IMPOSTOS DOUBLE PRECISION, "
                                "CUSTO_CHAMADA DOUBLE PRECISION, TARIFA_EXATA BOOLEAN, ATIVADA BOOLEAN, "
                                "SUB_SISTEMA BOOLEAN, EXTERNA_SUB VARCHAR(100), OPERADORA_SUB VARCHAR(10), "
                                "OPEAUTO BOOLEAN, ATUALIZACAO DATE"));
    // When adicionaColuna returns true, existing rows are set to FALSE rather than left NULL.
    if (e.adicionaColuna(QStringLiteral("TARIFACAO"), QStringLiteral("OPEAUTO"), QStringLiteral("BOOLEAN")))
        TXQuery(QStringLiteral("UPDATE TARIFACAO SET OPEAUTO = FALSE")).exec();
    e.criaTabela(QStringLiteral("OPERADORAS"),
                 QStringLiteral("CODIGO INTEGER PRIMARY KEY, NOME VARCHAR(40), COD_OPE SMALLINT, ESTADO VARCHAR(2), "
                                "HOME_PAGE VARCHAR(100), OBS TEXT"));
    e.criaTabela(QStringLiteral("TARIFASOPE"),
                 QStringLiteral("CODIGO INTEGER PRIMARY KEY, OPERADORA INTEGER, DESCRICAO VARCHAR(60), "
                                "TIPO SMALLINT, CATEGORIA SMALLINT, DEGRAU SMALLINT, SISTEMA SMALLINT, "
                                "PREFIXO VARCHAR(20), DDD SMALLINT, DDI SMALLINT, TRONCO SMALLINT, RAMAL INTEGER, "
                                "DATA_INI DATE, DATA_FIM DATE, HORA_INI TIME, HORA_FIM TIME, SEG_SEXTA BOOLEAN, "
                                "SABADO BOOLEAN, DOMINGO BOOLEAN, RETARDO TIME, CUSTO_CHAM DOUBLE PRECISION, "
                                "VALOR DOUBLE PRECISION, DESATIVADA BOOLEAN"));
    e.criaIndice(QStringLiteral("TARIFASOPE_OPERADORA"), QStringLiteral("TARIFASOPE"), QStringLiteral("OPERADORA"));
    e.criaTabela(QStringLiteral("FERIADOS"), QStringLiteral("DATA DATE, DESCRICAO VARCHAR(60)"));
    // One row per recalculation of prices under way (or cut short): when it
    // started and the filter of the calls it prices.
    e.criaTabela(QStringLiteral("RECALCULOSTARIFACAO"),
                 QStringLiteral("CODIGO INTEGER PRIMARY KEY, DATA DATE, HORA TIME, FILTRO TEXT"));
    e.conclui();
}

void CarregaTarifas()
{
    // Built apart and swapped in below; ListaTarifas is untouched until then.
    auto nova = std::make_unique<TListaTarifas>();
    bool falhou = false;
    QString erro;
    if (!VerificaBancoAberto()) {
        // Shown by the check; an empty list rates nothing.
    } else {
        try {
            // Key order, as the tables were always read: it settles ties in the sort.
            TXQuery q(QStringLiteral("SELECT * FROM TARIFASOPE ORDER BY CODIGO"));
            q.open();
            while (!q.eof()) {
                auto t = std::make_shared<TTarifa>();
                t->LeRegistro(q);
                nova->AdicionaTarifa(std::move(t), 0);
                q.next();
            }
        } catch (const VekError& e) {
            falhou = true;
            erro = e.message();
        }
    }
    // Installed and sorted also after a failure midway.
    ListaTarifas = std::move(nova);
    ListaTarifas->OrdenaTarifas();
    ListaOperadoras->AtualizaTarifas(*ListaTarifas);
    if (falhou)
        throw VekError(QStringLiteral("Erro ao carrega tabela de Tarifas.\r\nErro: ") + erro);
}

void CarregaOperadoras()
{
    auto nova = std::make_unique<TListaOperadoras>();
    bool falhou = false;
    QString erro;
    if (VerificaBancoAberto()) {
        try {
            TXQuery q(QStringLiteral("SELECT * FROM OPERADORAS ORDER BY CODIGO"));
            q.open();
            while (!q.eof()) {
                auto o = std::make_unique<TOperadora>();
                // Each carrier reads with the tariff list, so CarregaTarifas must run first, as it
                // does in carregaDoBanco.
                o->LeRegistro(q, *ListaTarifas);
                nova->AdicionaOperadora(std::move(o));
                q.next();
            }
        } catch (const VekError& e) {
            falhou = true;
            erro = e.message();
        }
    }
    ListaOperadoras = std::move(nova);
    if (falhou)
        throw VekError(QStringLiteral("Erro ao carrega tabela de Operadoras.\r\nErro: ") + erro);
}

namespace {
// The settings row into the engine, in the order the settings depend on.
void LeConfiguracaoTarifacao(TTarifador& t)
{
    TXQuery q(QStringLiteral("SELECT * FROM TARIFACAO"));
    q.open();
    if (q.eof()) {
        // No settings saved yet: billing stays off.
        t.AtivaTarifador(false);
        return;
    }
    t.DDD = q.field(QStringLiteral("DDD")).asString().trimmed();
    t.Numero = q.field(QStringLiteral("NUMERO")).asString().trimmed();
    t.Operadora = q.field(QStringLiteral("OPERADORA")).asInteger();
    const QTime retardo = q.field(QStringLiteral("RETARDO")).asTime();
    // RETARDO is kept as whole seconds: 00:01:30 gives 90, and NULL gives 0.
    t.Retardo = retardo.isValid() ? retardo.msecsSinceStartOfDay() / 1000 : 0;
    t.Lucro = q.field(QStringLiteral("LUCRO_CHAMADA")).asInteger();
    // Decimals kept: a tax of 17.5 % is not 17 %.
    t.Impostos = q.field(QStringLiteral("IMPOSTOS")).asFloat();
    t.CustoChamada = q.field(QStringLiteral("CUSTO_CHAMADA")).asFloat();
    t.AtivaTarifador(q.field(QStringLiteral("ATIVADA")).asBoolean());
    t.SubSistema = q.field(QStringLiteral("SUB_SISTEMA")).asBoolean();
    // EXTERNA_SUB holds a list separated by ';', which is split into ExternasSub.
    SeparaTexto(q.field(QStringLiteral("EXTERNA_SUB")).asString().trimmed(), QLatin1Char(';'), t.ExternasSub);
    t.OperadoraSub = q.field(QStringLiteral("OPERADORA_SUB")).asString().trimmed();
    t.OpeAuto = q.field(QStringLiteral("OPEAUTO")).asBoolean();
}
}

void IniciaTarifacao()
{
    // Without Vek, the folder is empty.
    IniciaTarifacao(Vek ? Vek->BaseDados : QString());
}

namespace {

// What billing keeps of the database: tariffs, carriers, the settings row
// (billing off without the database) and holidays.
void carregaDoBanco()
{
    // Tariffs load before carriers. A throw from either skips the settings and the holidays.
    CarregaTarifas();
    CarregaOperadoras();
    if (BancoAberto())
        LeConfiguracaoTarifacao(*Tarifador);
    else
        Tarifador->AtivaTarifador(false);
    CarregaFeriados();
}

void mostraFalhaInicio(const QString& pasta, const std::exception& e)
{
    // A new installation has no register: say where it goes.
    const QString ausente = RegistroAusente(pasta);
    Mensagens().error(QStringLiteral("Erro ao iniciar sistema de tarifação.\r\nErro: ") + QString::fromUtf8(e.what())
                      + (ausente.isEmpty() ? QString() : QStringLiteral("\r\n") + ausente));
}

} // namespace

void IniciaTarifacao(const QString& pasta)
{
    // Schema changes run outside the try, so their failure reaches the caller rather than the
    // message box.
    if (BancoAberto())
        AtualizaTabelasTarifacao();
    try {
        CarregaTarifador(pasta);
        // Fresh empty lists replace the old ones before the database is read. If CarregaTarifador
        // throws, the old lists stay.
        ListaOperadoras = std::make_unique<TListaOperadoras>();
        ListaTarifas = std::make_unique<TListaTarifas>();
        carregaDoBanco();
        CarregaPrefixosEspeciais(pasta);
    } catch (const std::exception& e) {
        mostraFalhaInicio(pasta, e);
    }
}

void IniciaTarifacaoNoBanco()
{
    const QString pasta = Vek ? Vek->BaseDados : QString();
    // The start stopped before the lists (no register): all of it again.
    if (!Tarifador || !ListaOperadoras || !ListaTarifas) {
        IniciaTarifacao(pasta);
        return;
    }
    AtualizaTabelasTarifacao();
    try {
        carregaDoBanco();
    } catch (const std::exception& e) {
        mostraFalhaInicio(pasta, e);
    }
}

quint64 SementeChamada(const TChamada& c)
{
    // Packs the start time and the line into one number. It takes the Julian day times 86400 plus
    // the seconds of the day, then adds the extension (multiplier 0x10001) and the line
    // (multiplier 257); for example, 10:00:00 adds 36000. The type is unsigned, so overflow wraps.
    quint64 s = quint64(c.Data.isValid() ? c.Data.toJulianDay() : 0);
    s = s * 86400 + quint64(c.Hora.isValid() ? c.Hora.msecsSinceStartOfDay() / 1000 : 0);
    s = s * 0x10001 + c.Ramal;
    s = s * 257 + c.Tronco;
    return s;
}

namespace {
bool HoraForaDaJanela(const TTarifa& t, const QTime& hora)
{
    const bool ini = TTarifa::HoraDefinida(t.HORA_INI);
    const bool fim = TTarifa::HoraDefinida(t.HORA_FIM);
    // A window that starts after it ends runs past midnight (22:00 to 06:00).
    if (ini && fim && t.HORA_INI > t.HORA_FIM)
        return hora < t.HORA_INI && hora > t.HORA_FIM;
    // Otherwise each set end bounds its own side. An end that is null or 00:00:00 is open, and a
    // call exactly at an end fits.
    return (ini && hora < t.HORA_INI) || (fim && hora > t.HORA_FIM);
}

// The kind of day a call started on: worked out once for the call, when the
// first tariff that fits otherwise asks.
class DiaDaChamada {
public:
    explicit DiaDaChamada(const QDate& data) : data_(data) {}
    bool Serve(const TTarifa& t)
    {
        // Holidays and Sundays both use the DOMINGO flag; Saturdays use SABADO, and other days use
        // SEG_SEXTA.
        if (tipo_ == Desconhecido) {
            const int dia = data_.dayOfWeek();
            tipo_ = ListaFeriados.EhFeriado(data_) || dia == Qt::Sunday ? Domingo
                    : dia == Qt::Saturday                                ? Sabado
                                                                         : Util;
        }
        return tipo_ == Domingo ? t.DOMINGO : tipo_ == Sabado ? t.SABADO : t.SEG_SEXTA;
    }

private:
    enum { Desconhecido, Util, Sabado, Domingo } tipo_ = Desconhecido;
    const QDate& data_;
};

QString NumeroSemPrefixoDiscagem(const TChamada& c)
{
    switch (c.Categoria) {
    case CategoriaDDD:
        return c.Numero.mid(5);   // "0", carrier and area code
    case CategoriaDDI:
        return c.Numero.mid(4);   // "00" and carrier
    case CategoriaCelular:
        // A mobile call has the same five characters stripped, but only when the call has a
        // carrier.
        return c.Operadora != 0 ? c.Numero.mid(5) : c.Numero;
    default:
        return c.Numero;
    }
}
}

// Tariffs are tried in the carrier list's order, and the first that passes every test wins. That
// order therefore decides between tariffs that both fit.
const TTarifa* TarifaDaChamada(const TOperadora& operadora, const TChamada& c)
{
    const TListaTarifas& tarifas = operadora.Tarifas;
    DiaDaChamada dia(c.Data);
    std::optional<QString> semPrefixo;   // made when a tariff with a prefix first asks
    for (int i = 0; i < tarifas.Count(); ++i) {
        const TTarifa& t = *tarifas.PegaTarifa(i);
        if (t.DESATIVADA)
            continue;
        // Type, category and step must match exactly. The fields tested below hold an any value
        // that fits every call.
        if (t.TIPO != c.Tipo || t.CATEGORIA != c.Categoria || t.DEGRAU != c.Degrau)
            continue;
        // Calls carry no country code of their own: a tariff with DDI never fits.
        if ((t.DDD != 0 && t.DDD != c.DDD) || t.DDI != 0 || (t.TRONCO != 255 && t.TRONCO != c.Tronco)
            || (t.RAMAL != 65535 && t.RAMAL != c.Ramal))
            continue;
        if (!dia.Serve(t))
            continue;
        if ((t.DATA_INI.isValid() && c.Data < t.DATA_INI) || (t.DATA_FIM.isValid() && c.Data > t.DATA_FIM)
            || HoraForaDaJanela(t, c.Hora))
            continue;
        if (!t.PREFIXO.isEmpty()) {
            // The stripped number is made once per call, and only if some tariff has a prefix.
            if (!semPrefixo)
                semPrefixo = NumeroSemPrefixoDiscagem(c);
            if (!semPrefixo->startsWith(t.PREFIXO))
                continue;
        }
        return &t;
    }
    return nullptr;
}

qint32 TarifaLigacao(TChamada& c, const TListaTarifas&)
{
    // Reset first, so every return of -1 leaves the call with no tariff and zero cost.
    c.Tarifa = -1;
    c.Custo = 0;
    try {
        const TTarifador* motor = Tarifador.get();
        // Only made calls with a number of at least three characters are rated, and only while the
        // engine is on; SubSistema 1 is left unrated.
        if (c.Numero.size() < 3 || c.Tipo != TipoEfetuada || !motor || !motor->Ativo || c.SubSistema == 1)
            return -1;
        const TOperadora* operadora = nullptr;
        // The call's own carrier is looked up with the state of the engine's locality. When the
        // call has no carrier, or it is not found, the carrier from the settings is used.
        if (c.Operadora != 0)
            operadora = ListaOperadoras->LocalizaOperadoraSelecao(
                -1, c.Operadora, motor->Localidade ? motor->Localidade->Estado : QString());
        if (!operadora)
            operadora = ListaOperadoras->LocalizaOperadora(motor->Operadora);
        if (!operadora)
            return -1;
        const TTarifa* tarifa = TarifaDaChamada(*operadora, c);
        if (!tarifa)
            return -1;
        // The price comes from the tariff's SISTEMA, the duration and VALOR, plus the seed from
        // SementeChamada. The same stored call therefore gets the same arguments on every
        // recalculation.
        const double custo = motor->CalculaValor(tarifa->SISTEMA, c.Duracao, tarifa->VALOR, SementeChamada(c));
        c.Custo = custo;
        c.Tarifa = tarifa->CODIGO;
        return tarifa->CODIGO;
    } catch (const std::exception& e) {
        // Reset again, so a throw leaves no partial price on the call.
        c.Tarifa = -1;
        c.Custo = 0;
        throw VekError(QStringLiteral("Erro ao tarifar a ligação.\r\nErro: ") + QString::fromUtf8(e.what()));
    }
}
