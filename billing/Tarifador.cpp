/*
 * Holds the single global tariff engine and the pulse draw it uses. CarregaTarifador and
 * ImportaCnl replace the engine and load the locality register (prefixes, localities, countries)
 * from a folder. AtivaTarifador reloads the register and then the step matrix of the own locality.
 * RecarregaRegistroSeMudou compares a size-and-time signature of the register files to decide
 * whether to read them again. CalculaValor turns a call's length into charging units and adds
 * taxes, profit and a fixed cost.
 */
#include "billing/Tarifador.h"
#include "billing/ArquivoTexto.h"
#include "platform/VekError.h"
#include <QDateTime>
#include <QFileInfo>

std::unique_ptr<TTarifador> Tarifador;

namespace {
SorteioPulsos& FonteSorteio()
{
    // A function-local static, built on first use and shared by DefineSorteioPulsos and
    // SorteiaPulsos; an empty function stands for the default draw.
    static SorteioPulsos fonte;
    return fonte;
}

int SorteioPadrao(quint64 semente)
{
    // splitmix64: an even spread of 1, 2 and 3 over seeds.
    quint64 z = semente + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // z % 3 is 0 to 2, so the result is 1 to 3.
    return int(z % 3) + 1;
}
}

void DefineSorteioPulsos(SorteioPulsos sorteio)
{
    FonteSorteio() = std::move(sorteio);
}

int SorteiaPulsos(quint64 semente)
{
    const SorteioPulsos& fonte = FonteSorteio();
    // An empty std::function tests false, so after DefineSorteioPulsos({}) the seeded default is
    // used again.
    return fonte ? fonte(semente) : SorteioPadrao(semente);
}

TTarifador::TTarifador(quint8 modo)
    : Modo(modo), ListaPrefixos(modo), ListaLocalidades(modo), ListaPaises(modo), ListaDegrais(modo)
{
    Inicializa();
}

void TTarifador::Inicializa()
{
    // Resets the settings and register lists but leaves Modo, PastaDados, AssinaturaLida and
    // ListaPaises as they are.
    Ativo = true;
    ListaPrefixos.Limpa();
    ListaLocalidades.Limpa();
    DDD.clear();
    Numero.clear();
    Localidade.reset();
    Operadora = -1;
    ListaDegrais.Limpa();
    ListaDegrais.Origem = -1;
    ListaDegrais.LetraOrigem = QLatin1Char(' ');
    Retardo = 0;
    Lucro = 0;
    Impostos = 40.0;
    CustoChamada = 0;
    SubSistema = false;
    ExternasSub.clear();
    OperadoraSub.clear();
    OpeAuto = false;
}

void TTarifador::AtivaTarifador(bool ativar)
{
    if (!ativar) {
        Ativo = false;
        return;
    }
    // The signature is taken before the read, so files that change during the read differ from it
    // at the next check and are read again.
    AssinaturaLida = AssinaturaRegistro(PastaDados);
    ListaPrefixos.Limpa();
    ListaPrefixos.CarregaPrefixos(PastaDados);
    ListaLocalidades.Limpa();
    ListaLocalidades.CarregaLocalidades(PastaDados);
    // This needs the freshly loaded prefixes and localities. A VekError here leaves the lists
    // reloaded and Ativo unchanged.
    Localidade = LocalidadeDoNumero(DDD + Numero);
    ListaDegrais.Origem = Localidade ? Localidade->DDD : -1;
    ListaDegrais.LetraOrigem = Localidade ? Localidade->Letra : QLatin1Char(' ');
    ListaDegrais.DDDProprio = DDD;
    ListaDegrais.CarregaDegraus(PastaDados);
    Ativo = true;
}

bool TTarifador::RecarregaRegistroSeMudou()
{
    const QString agora = AssinaturaRegistro(PastaDados);
    if (agora == AssinaturaLida)
        return false;
    ListaPaises.Limpa();
    ListaPaises.CarregaPaises(PastaDados);
    // An inactive engine still gets prefixes and localities, but not the step matrix.
    if (Ativo) {
        AtivaTarifador(true);
    } else {
        ListaPrefixos.Limpa();
        ListaPrefixos.CarregaPrefixos(PastaDados);
        ListaLocalidades.Limpa();
        ListaLocalidades.CarregaLocalidades(PastaDados);
    }
    // Stored only after every load succeeded; a throw keeps the old signature, so the next call
    // tries again.
    AssinaturaLida = agora;
    return true;
}

std::shared_ptr<const TLocalidade> TTarifador::LocalidadeDoNumero(QStringView numero) const
{
    if (numero.isEmpty())
        return nullptr;
    int prefixo;
    // For "1134567890", prefix 11345 is looked up first, then 113456 when that gives -1.
    if (!ArquivoTexto::ParaInteiro(numero.left(5), prefixo))
        throw VekError(QStringLiteral("'%1' não é um número válido.").arg(numero.left(5).toString()));
    int codigo = ListaPrefixos.LocalidadeDoPrefixo(prefixo);
    if (codigo == -1) {
        if (!ArquivoTexto::ParaInteiro(numero.left(6), prefixo))
            throw VekError(QStringLiteral("'%1' não é um número válido.").arg(numero.left(6).toString()));
        codigo = ListaPrefixos.LocalidadeDoPrefixo(prefixo);
        if (codigo == -1)
            return nullptr;
    }
    return ListaLocalidades.LocalizaLocalidade(codigo);
}

double TTarifador::CalculaValor(quint8 sistema, qint64 duracao, double valor, quint64 semente) const
{
    // Time inside the grace period is not billed. With Retardo 3 and 125 s, cobrado is 122, so m
    // is 2 and s is 2.
    const qint64 cobrado = duracao > Retardo ? duracao - Retardo : 0;
    // Whole minutes of the billable time, days included; seconds 0-59.
    qint64 m = cobrado / 60;
    const qint64 s = cobrado % 60;
    double unidades = 0;
    switch (sistema) {
    case 1:
        unidades = 1;
        break;
    case 2: {
        unidades = 1;
        const int r = SorteiaPulsos(semente);
        // When the draw r is below the minutes, the call takes 2 units and loses r minutes; each
        // started block of 4 minutes left adds 1. For m=10 and r=2 this gives 2 + 2 = 4.
        if (r < m) {
            unidades = 2;
            m -= r;
        }
        if (m > 0)
            unidades += double(m / 4) + (m % 4 > 0 ? 1 : 0);
        break;
    }
    case 3:
        // One unit per started minute: 2 min 2 s gives 3.
        unidades = double(m) + (s > 0 ? 1 : 0);
        break;
    case 4:
        // Under 30 s is half a unit; otherwise minutes plus a tenth per started 6 s: 2 min 2 s
        // gives 2.1.
        unidades = (m == 0 && s < 30) ? 0.5 : double(m) + double((s + 5) / 6) * 0.1;
        break;
    case 5:
        unidades = m == 0 ? 1 : double(m) + double((s + 5) / 6) / 10;
        break;
    case 6:
        // Sixths per started 10 s: 2 min 2 s gives 2 + 1/6.
        unidades = m == 0 ? 1 : double(m) + double((s + 9) / 10) / 6;
        break;
    default:
        unidades = 0;
    }
    // With 2 units at 0.10 and 40% tax this gives 0.28; 10% profit makes it 0.308, then the fixed
    // cost is added.
    double preco = unidades * (valor + valor * Impostos / 100);
    preco = preco + preco * Lucro / 100;
    preco = preco + CustoChamada;
    // A call within the grace time costs nothing, fixed cost included; with Retardo 0, a
    // zero-second call still pays.
    if (cobrado == 0 && Retardo != 0)
        preco = 0;
    return preco;
}

void CarregaTarifador(const QString& pasta)
{
    // The old engine is destroyed before the new one is built.
    Tarifador.reset();
    Tarifador = std::make_unique<TTarifador>(1);
    Tarifador->PastaDados = pasta;
    Tarifador->AssinaturaLida = AssinaturaRegistro(pasta);
    Tarifador->ListaPrefixos.CarregaPrefixos(pasta);
    Tarifador->ListaLocalidades.CarregaLocalidades(pasta);
    Tarifador->ListaPaises.CarregaPaises(pasta);
}

// Each file adds "size:msecs;" or "-;" in a fixed order, so a plain string compare catches a
// change in size, time or presence.
QString AssinaturaRegistro(const QString& pasta)
{
    QString a;
    for (const char* nome : {"cnlpref.dat", "cnlloc.dat", "cnlddi.dat"}) {
        const QFileInfo f(pasta + QLatin1Char('/') + QLatin1String(nome));
        a += f.exists() ? QStringLiteral("%1:%2;").arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch())
                        : QStringLiteral("-;");
    }
    return a;
}

void ImportaCnl(const QString& pasta)
{
    // Without both text files the import would write empty compact files over
    // the register in use; refuse before anything is touched.
    for (const char* nome : {"cnlpref.txt", "cnlloc.txt"}) {
        const QString arquivo = pasta + QLatin1Char('/') + QLatin1String(nome);
        if (!QFileInfo::exists(arquivo))
            throw VekError(QStringLiteral("Arquivo \"%1\" não encontrado.").arg(arquivo));
    }
    Tarifador.reset();
    Tarifador = std::make_unique<TTarifador>(0);
    Tarifador->PastaDados = pasta;
    Tarifador->ListaPrefixos.CarregaPrefixos(pasta);
    Tarifador->ListaLocalidades.CarregaLocalidades(pasta);
    // The text-mode lists are read, then written back as compact files (mode 1).
    Tarifador->ListaPrefixos.SalvaPrefixos(1, pasta);
    Tarifador->ListaLocalidades.SalvaLocalidades(1, pasta);
}
