#include "MensagensRede.h"

#include "core/app/PedidoEncerramento.h"
#include "core/app/Servicos.h"
#include "core/link/Buffer.h"
#include "core/link/ConfigRede.h"
#include "core/link/FormComunicacao.h"
#include "messaging/ConfiguracoesKiv.h"
#include "messaging/ControleKiv.h"
#include "messaging/LigacaoMensagens.h"
#include "messaging/ModeloKiv.h"
#include "messaging/RecepcaoEstacoes.h"
#include "pbx/Codificacao.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTimer>

Q_LOGGING_CATEGORY(lcEstacoes, "vek.estacoes")

namespace {

constexpr quint8 OpcodeEstacao = 0xA0;
// Room for the member list of a channel message (a frame holds 1024 bytes).
constexpr int MaximoMembros = 850;
constexpr int IntervaloAtualizacaoMs = 100;

TLigacaoEstacoes padrao()
{
    TLigacaoEstacoes l;
    l.Envia = [](std::unique_ptr<TBuffer> b) {
        TfrmComunicacao* c = ComunicacaoMensagens();
        return c && c->ComunicacaoRede.AdicionarBuffer(std::move(b));
    };
    l.OrigemRecebimento = [] {
        const TfrmComunicacao* c = ComunicacaoMensagens();
        return c ? c->ComunicacaoRede.OrigemRecebimento : QString();
    };
    l.RegistraLog = [](const QString& linha) {
        if (TfrmComunicacao* c = ComunicacaoMensagens())
            c->LogComunicacao.append(linha);
    };
    l.PausaAnuncio = [] { return int(QRandomGenerator::global()->bounded(300)); };
    l.NaFila = [] {
        const TfrmComunicacao* c = ComunicacaoMensagens();
        return c ? int(c->ComunicacaoRede.Fila.size()) : 0;
    };
    return l;
}

QString enderecoLocal()
{
    return EstacaoLocal();
}

// The 16-bit value of a message names the instance that sends it (0 for the
// ordinary one, as stations without instances send).
std::unique_ptr<TBuffer> novaMensagem(quint8 tipo)
{
    auto b = std::make_unique<TBuffer>(true, OpcodeEstacao);
    b->AdicionaByte(tipo);
    b->AdicionaWord(quint16(Kiv().Instancia > 1 ? Kiv().Instancia : 0));
    return b;
}

// Where a frame for a station goes on the link: its computer's address; an
// instance on this same computer is reached by a broadcast its number
// ("#2") picks out, since only one of the instances sharing the port gets a
// datagram sent to the address itself.
QString destinoLink(const QString& estacao)
{
    if (estacao.isEmpty())
        return {};
    const QString ip = IPDaEstacao(estacao);
    if (ip != ConfigRede().IPComputador)
        return ip;
    return QLatin1Char('#') + QString::number(InstanciaDaEstacao(estacao));
}

qint64 agoraMs()
{
    return Clock::now().toMSecsSinceEpoch();
}

void registra(const QString& texto);

// A refusal, traced at most once a second per motive with how many there were.
enum MotivoRecusa { ForaDaRede, Limite, FilaCheia, EncerramentoRecusado, Desconhecida, Ilegivel };
void recusa(MotivoRecusa motivo, const QString& texto)
{
    TModeloKiv* m = ModeloKiv();
    const int n = m ? m->Filtro.ContaRecusa(motivo, agoraMs()) : 1;
    if (n == 1)
        registra(texto);
    else if (n > 1)
        registra(texto + QStringLiteral(" (%1 recusadas no último segundo)").arg(n));
}

// Queues a frame on the station link; answers why it could not, or nothing.
QString envia(std::unique_ptr<TBuffer> b)
{
    b->Finaliza();
    if (LigacaoEstacoes().NaFila && LigacaoEstacoes().NaFila() >= TFiltroEstacoes::MaximoFila) {
        recusa(FilaCheia, QStringLiteral("Mensagem de estação não enviada: fila da rede cheia"));
        return QStringLiteral("A rede das estações está ocupada.\r\nTente novamente em alguns segundos.");
    }
    // The station link is up only while the communication is (Conectar).
    if (!LigacaoEstacoes().Envia || !LigacaoEstacoes().Envia(std::move(b)))
        return QStringLiteral("O VEK está desconectado.\r\nConecte o VEK para conversar com as outras estações.");
    return {};
}

// End of a station message's data: the two address fields and the checksum follow.
int fimDados(const TBuffer& b)
{
    return qMax(0, int(b.Tamanho) - 34);
}

// A zero-ended text in a field of Largura bytes (Largura -1: open, up to the
// end of the data), never past the data.
QString textoCampo(const TBuffer& b, int posicao, int largura)
{
    const int fim = largura < 0 ? fimDados(b) : qMin(fimDados(b), posicao + largura);
    int i = posicao;
    while (i < fim && b.Bytes[size_t(i)] != 0)
        ++i;
    if (largura > 0)
        i = qMin(i, posicao + largura - 1);
    if (i <= posicao)
        return {};
    return DeWindows1252(reinterpret_cast<const char*>(b.Bytes.data()) + posicao, i - posicao);
}

QByteArray bloco(const TBuffer& b, int posicao, int tamanho)
{
    if (posicao + tamanho > fimDados(b))
        throw QuadroInvalido(QStringLiteral("Mensagem de estação %1 curta demais: %2 bytes.")
                                 .arg(b.LeByte(4))
                                 .arg(b.Tamanho));
    return QByteArray(reinterpret_cast<const char*>(b.Bytes.data()) + posicao, tamanho);
}

void registra(const QString& texto)
{
    qCWarning(lcEstacoes).noquote() << texto;
    if (LigacaoEstacoes().RegistraLog)
        LigacaoEstacoes().RegistraLog(texto);
}

// The window's lists are rebuilt once for every run of messages that change
// them, a moment after the first: a flood of presences or channel records
// costs one rebuild per IntervaloAtualizacaoMs, not one per datagram.
void executaAtualizacao()
{
    TModeloKiv* m = ModeloKiv();
    if (!m)
        return;
    const TModeloKiv::AtualizacaoJanela a = m->Atualizacao;
    m->Atualizacao = {};
    const TServicosMensagens& t = Servicos().Mensagens;
    if (a.Clientes && t.AtualizaClientes)
        t.AtualizaClientes();
    if (a.Canais && t.AtualizaCanais)
        t.AtualizaCanais();
    if (a.Mensagens && t.MostraMensagensCanal)
        t.MostraMensagensCanal();
}

void atualizaJanela(bool clientes, bool canais, bool mensagens)
{
    TModeloKiv* m = ModeloKiv();
    if (!m)
        return;
    TModeloKiv::AtualizacaoJanela& a = m->Atualizacao;
    a.Clientes |= clientes;
    a.Canais |= canais;
    a.Mensagens |= mensagens;
    if (a.Agendada)
        return;
    if (!QCoreApplication::instance()) {
        executaAtualizacao();
        return;
    }
    a.Agendada = true;
    QTimer::singleShot(IntervaloAtualizacaoMs, &m->Adiadas, &executaAtualizacao);
}

// Deletes a channel left without members; the main channel stays.
void apagaSeVazio(TModeloKiv& m, TCanal*& canal)
{
    if (!canal || !canal->Membros.isEmpty() || canal->Tipo == TCanal::Principal)
        return;
    const QString nome = canal->Nome;
    m.Canais.ApagaCanal(canal);
    m.CanaisAbertos.removeAll(nome);
    if (m.CanalAtual == nome)
        m.CanalAtual = CanalPrincipal;
}

// The other station of a private conversation: its target when this station
// created it, its creator when the other one did (a known station first);
// empty when there is none, and then nothing is sent: a private text never
// goes to all.
QString outraParte(const TCanal& canal)
{
    const QString eu = enderecoLocal();
    const TModeloKiv* m = ModeloKiv();
    const QString enderecos[] = {canal.Destino, canal.Criador};
    for (const QString& e : enderecos)
        if (!e.isEmpty() && e != eu && m && m->Clientes.ProcuraEndereco(e))
            return e;
    for (const QString& e : enderecos)
        if (!e.isEmpty() && e != eu)
            return e;
    return {};
}

// The name in a channel record's frame.
QString nomeCanal(const TBuffer& b)
{
    return TCanal::NomeRegistro(bloco(b, 7, TCanal::TamanhoRegistro));
}

// The stations are asked for their presences when one not yet known
// speaks, at most once a second.
void pedePresencas(TModeloKiv& m)
{
    const qint64 agora = agoraMs();
    if (m.UltimoPedidoDesconhecida < 0 || agora - m.UltimoPedidoDesconhecida >= 1000
        || agora < m.UltimoPedidoDesconhecida) {
        m.UltimoPedidoDesconhecida = agora;
        SolicitaAnuncios();
    }
}

// A channel from a station not yet known waits for its presence (which may
// be a moment behind: presences go out after a random pause).
void esperaPresenca(TModeloKiv& m, const TBuffer& quadro, const QString& origem)
{
    recusa(Desconhecida, QStringLiteral("Informação de canal em espera: a estação %1 não anunciou sua presença").arg(origem));
    if (origem.isEmpty())
        return;
    auto& esperando = m.EsperandoPresenca;
    if (!esperando.contains(origem) && esperando.size() >= TModeloKiv::MaximoEstacoesEsperando) {
        auto maisAntiga = esperando.begin();
        for (auto i = esperando.begin(); i != esperando.end(); ++i)
            if (i->back().Recebido < maisAntiga->back().Recebido)
                maisAntiga = i;
        esperando.erase(maisAntiga);
    }
    auto& quadros = esperando[origem];
    // A channel offered again waits once, as it is now.
    std::erase_if(quadros, [&quadro](const TModeloKiv::QuadroEsperando& q) { return nomeCanal(q.Quadro) == nomeCanal(quadro); });
    if (quadros.size() >= size_t(TModeloKiv::MaximoQuadrosEsperando))
        quadros.erase(quadros.begin());
    quadros.push_back({quadro, agoraMs()});
    pedePresencas(m);
}

void recarrega(const std::function<void(int)>& acao, const TBuffer& b)
{
    bloco(b, 5, 4);
    if (acao)
        acao(b.LeDWord(5));
}

} // namespace

void RegistraLogEstacoes(const QString& Texto)
{
    registra(Texto);
}

TLigacaoEstacoes& LigacaoEstacoes()
{
    static TLigacaoEstacoes ligacao = padrao();
    return ligacao;
}

// Receipt -------------------------------------------------------------------

void TrataMensagemRede(TBuffer& Buffer)
{
    Buffer.Exige(4, 1);
    const QString ip = LigacaoEstacoes().OrigemRecebimento ? LigacaoEstacoes().OrigemRecebimento() : QString();
    const quint8 tipo = Buffer.LeByte(4);
    if (!TFiltroEstacoes::DaRede(ip, ConfigRede().IPComputador, ConfigRede().IPBroadCast)) {
        recusa(ForaDaRede, QStringLiteral("Mensagem de estação ignorada: %1 não é da rede desta estação").arg(ip));
        return;
    }
    // The station: the sender's address and the instance its message names
    // (kinds 8-11 carry a code there instead).
    QString origem = ip;
    if (tipo <= TipoMensagemRede::SaiuCanal) {
        Buffer.Exige(5, 2);
        // No computer runs more instances: any other number is not a station.
        if (Buffer.LeWord(5) > TFiltroEstacoes::MaximoInstancia) {
            recusa(Ilegivel, QStringLiteral("Mensagem de estação ignorada: instância %1 de %2").arg(Buffer.LeWord(5)).arg(ip));
            return;
        }
        origem = EnderecoEstacao(ip, Buffer.LeWord(5));
        if (origem == EstacaoLocal())
            return;     // this station's own broadcast
        // For one instance of this computer: the others leave it.
        if (Buffer.Destino.startsWith(QLatin1Char('#'))
            && (ip != ConfigRede().IPComputador || Buffer.Destino.mid(1).toInt() != Kiv().Instancia))
            return;
    }
    // Requests are answered at a bounded rate per sender, and a presence
    // already waiting to go answers the requests that come meanwhile.
    const auto podeResponder = [&] {
        TModeloKiv* m = ModeloKiv();
        return m && m->Filtro.PodeResponder(origem, tipo, agoraMs())
               && !(tipo == TipoMensagemRede::PedidoAnuncio && m->AnuncioPendente);
    };
    switch (tipo) {
    case TipoMensagemRede::Anuncio:
        RecebeAnuncioEstacao(Buffer, origem);
        break;
    case TipoMensagemRede::Texto:
        RecebeMensagemCanal(origem, Buffer);
        break;
    case TipoMensagemRede::PedidoAnuncio:
        if (podeResponder())
            AnunciaEstacao();
        break;
    case TipoMensagemRede::InfoCanal:
        RecebeInfoCanal(Buffer, origem);
        break;
    case TipoMensagemRede::Encerrar: {
        using namespace PedidoEncerramento;
        Resultado r = Resultado::SemChave;
        TModeloKiv* m = ModeloKiv();
        const bool confiavel = Kiv().EstacoesConfiaveis.contains(ip);
        if (m && confiavel) {
            const QByteArray dados(reinterpret_cast<const char*>(Buffer.Bytes.data()) + 7, qMax(0, fimDados(Buffer) - 7));
            r = Verifica(Kiv().ChaveEncerramento, dados, ip, agoraMs(), m->UltimoEncerramento);
        }
        if (r != Resultado::Aceito) {
            const QString motivo = confiavel ? Motivo(r) : QStringLiteral("estação não confiável");
            recusa(EncerramentoRecusado,
                   QStringLiteral("Pedido de encerramento recusado da estação %1: %2").arg(origem, motivo));
            break;
        }
        registra(QStringLiteral("Pedido de encerramento aceito da estação ") + origem);
        if (LigacaoEstacoes().EncerraPrograma)
            LigacaoEstacoes().EncerraPrograma();
        break;
    }
    case TipoMensagemRede::PedidoCanais:
        if (podeResponder())
            EnviaCanaisPublicos();
        break;
    case TipoMensagemRede::EntrouCanal:
    case TipoMensagemRede::SaiuCanal:
        RecebeAcaoCanal(Buffer, origem);
        break;
    case TipoMensagemRede::Contato:
        recarrega(Servicos().Registros.AtualizaContato, Buffer);
        break;
    case TipoMensagemRede::Tarifa:
        recarrega(Servicos().Tarifacao.AtualizaTarifa, Buffer);
        break;
    case TipoMensagemRede::Controle:
        recarrega(Servicos().Tarifacao.AtualizaControle, Buffer);
        break;
    case TipoMensagemRede::Operadora:
        recarrega(Servicos().Tarifacao.AtualizaOperadora, Buffer);
        break;
    default:
        break;
    }
}

void RecebeAnuncioEstacao(const TBuffer& Buffer, const QString& Origem)
{
    TModeloKiv* m = ModeloKiv();
    if (!m)
        return;
    const QByteArray registro = bloco(Buffer, 7, TCliente::TamanhoRegistro);
    if (TCliente::EnderecoRegistro(registro) != IPDaEstacao(Origem)) {
        registra(QStringLiteral("Anúncio de estação ignorado: endereço do registro difere de ") + Origem);
        return;
    }
    TCliente lido;
    const quint8 statusLido = lido.CarregaRegistro(registro);
    if (!TFiltroEstacoes::Imprimivel(lido.Apelido)) {
        recusa(Ilegivel, QStringLiteral("Anúncio de estação ignorado: apelido ilegível (%1)").arg(Origem));
        return;
    }
    bool alterado = false;
    TCliente* cliente = m->Clientes.ProcuraEndereco(Origem);
    const bool novo = !cliente;
    if (cliente) {
        const QString apelido = cliente->Apelido;
        const quint8 status = cliente->Status;
        cliente->CarregaRegistro(registro);
        cliente->Endereco = Origem;
        alterado = cliente->Apelido != apelido || cliente->Status != status;
    } else {
        // A station that stays "Desconectado" keeps announcing it: it left
        // once, when it was dropped, and is not listed again until it enters.
        if (statusLido == 3)
            return;
        if (m->Clientes.Count() >= TFiltroEstacoes::MaximoEstacoes) {
            recusa(Limite, QStringLiteral("Anúncio de estação ignorado: lista de estações cheia (%1)").arg(Origem));
            return;
        }
        auto novo = std::make_unique<TCliente>();
        novo->CarregaRegistro(registro);
        novo->Endereco = Origem;
        cliente = m->Clientes.Adiciona(std::move(novo));
        // From now on its datagrams go ahead of a flood from others.
        if (TRecepcaoEstacoes* r = RecepcaoMensagens())
            r->EsqueceConhecidos();
        if (TCanal* principal = m->Canais.PegaCanalPrincipal())
            principal->AdicionaMembro(Origem);
        alterado = true;
    }
    cliente->Local = 0;
    if (cliente->Status == 0) {
        // Each announcement of entering is told, a station already listed too
        // (back from "Away", or its link started again).
        CriaMensagemLocal(true, NomeEstacaoKiv(cliente) + QStringLiteral(" entrou na Rede!"), CanalPrincipal);
        cliente->Status = 1;
    } else if (cliente->Status == 3) {
        CriaMensagemLocal(true, NomeEstacaoKiv(cliente) + QStringLiteral(" saiu da Rede!"), CanalPrincipal);
        m->Clientes.ApagaCliente(cliente);
    }
    if (alterado)
        atualizaJanela(true, false, false);
    // What it sent before it was known is taken now, in order.
    if (novo && m->Clientes.ProcuraEndereco(Origem)) {
        const auto esperando = m->EsperandoPresenca.find(Origem);
        if (esperando != m->EsperandoPresenca.end()) {
            const std::vector<TModeloKiv::QuadroEsperando> quadros = std::move(esperando.value());
            m->EsperandoPresenca.erase(esperando);
            const qint64 agora = agoraMs();
            for (const TModeloKiv::QuadroEsperando& q : quadros) {
                if (agora - q.Recebido >= 0 && agora - q.Recebido <= TModeloKiv::EsperaPresencaMs)
                    RecebeInfoCanal(q.Quadro, Origem);
            }
        }
    }
}

void RecebeMensagemCanal(const QString& Origem, const TBuffer& Buffer)
{
    TModeloKiv* m = ModeloKiv();
    if (!m)
        return;
    Buffer.Exige(5, 2);
    // A station not listed (not announced yet, or gone "Desconectado") is
    // heard all the same, shown by its address; the stations are asked who
    // they are.
    if (Origem != enderecoLocal() && !m->Clientes.ProcuraEndereco(Origem))
        pedePresencas(*m);
    TMensagem msg;
    msg.Endereco = Origem;
    msg.Tipo = Buffer.LeWord(5);
    msg.Canal = textoCampo(Buffer, 23, 33);
    msg.Texto = textoCampo(Buffer, 56, -1).left(200);
    msg.Hora = Clock::now().time();
    if (Origem == enderecoLocal())
        msg.Canal = m->CanalAtual;
    RecebeMensagemKiv(std::move(msg));
}

void RecebeInfoCanal(const TBuffer& Buffer, const QString& Origem)
{
    TModeloKiv* m = ModeloKiv();
    if (!m)
        return;
    try {
        const QByteArray registro = bloco(Buffer, 7, TCanal::TamanhoRegistro);
        const QString nome = TCanal::NomeRegistro(registro);
        if (nome.trimmed().isEmpty() || !TFiltroEstacoes::Imprimivel(nome)) {
            recusa(Ilegivel, QStringLiteral("Informação de canal ignorada: nome ilegível (%1)").arg(Origem));
            return;
        }
        TCanal* canal = m->Canais.ProcuraCanal(nome);
        // A channel is heard only from a station known from its presence.
        if (Origem.isEmpty() || !m->Clientes.ProcuraEndereco(Origem)) {
            esperaPresenca(*m, Buffer, Origem);
            return;
        }
        if (canal) {
            const quint8 fixo = canal->Fixo;
            canal->CarregaRegistro(registro);
            // "Principal" stays the fixed main channel whatever a station says.
            if (canal->Tipo == TCanal::Principal)
                canal->Fixo = fixo;
        } else {
            if (m->Canais.Count() >= TFiltroEstacoes::MaximoCanais) {
                recusa(Limite, QStringLiteral("Informação de canal ignorada: lista de canais cheia (%1)").arg(nome));
                return;
            }
            // There is one main channel only: a record claiming another is a public one.
            const quint8 tipo = TCanal::TipoRegistro(registro);
            auto novo = std::make_unique<TCanal>(nome, tipo == TCanal::Principal || tipo > TCanal::Particular ? TCanal::Publico : tipo);
            novo->CarregaRegistro(registro);
            novo->Fixo = 0;
            canal = m->Canais.Adiciona(std::move(novo));
        }
        if (canal->Tipo != TCanal::Principal) {
            canal->Membros.clear();
            for (const QString& membro : textoCampo(Buffer, 139, -1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                canal->AdicionaMembro(membro.trimmed());
        }
        // A private conversation's other party is the station that sent it
        // (the record's 15 characters may not hold its whole name).
        if (canal->Tipo == TCanal::Particular && !Origem.isEmpty())
            canal->Destino = Origem;
        if (canal->Tipo == TCanal::Particular && !canal->Membros.isEmpty()) {
            EntraCanalKiv(canal);
            CriaMensagemLocal(true, QStringLiteral("Início da conversa particular com ") + canal->Nome, canal->Nome);
        }
        apagaSeVazio(*m, canal);
        atualizaJanela(true, true, false);
    } catch (const QuadroInvalido&) {
        throw;
    } catch (...) {
        rethrowWith(QStringLiteral("Erro ao receber informação do canal.\r\nErro: "));
    }
}

void RecebeAcaoCanal(const TBuffer& Buffer, const QString& Origem)
{
    TModeloKiv* m = ModeloKiv();
    if (!m)
        return;
    try {
        bloco(Buffer, 7, 33 + 16);
        const quint8 acao = Buffer.LeByte(4);
        TCanal* canal = m->Canais.ProcuraCanal(textoCampo(Buffer, 7, 33));
        if (textoCampo(Buffer, 40, 16) != IPDaEstacao(Origem)) {
            registra(QStringLiteral("Ação de canal ignorada: endereço difere de ") + Origem);
            return;
        }
        const QString& endereco = Origem;
        const TCliente* cliente = m->Clientes.ProcuraEndereco(endereco);
        if (!canal || !cliente)
            return;
        if (acao == TipoMensagemRede::EntrouCanal) {
            if (canal->AdicionaMembro(endereco))
                CriaMensagemLocal(true, NomeEstacaoKiv(cliente) + QStringLiteral(" entrou no canal!"), canal->Nome);
        } else if (canal->RemoveMembro(endereco)) {
            if (canal->Tipo == TCanal::Particular && canal->Membros.size() == 1) {
                CriaMensagemLocal(true, QStringLiteral("Fim da conversa particular com ") + canal->Nome, CanalPrincipal);
                const QString nome = canal->Nome;
                m->Canais.ApagaCanal(canal);
                m->CanaisAbertos.removeAll(nome);
                m->CanalAtual = CanalPrincipal;
            } else {
                CriaMensagemLocal(true, NomeEstacaoKiv(cliente) + QStringLiteral(" saiu do canal!"), canal->Nome);
            }
        }
        apagaSeVazio(*m, canal);
        atualizaJanela(true, true, true);
    } catch (const QuadroInvalido&) {
        throw;
    } catch (...) {
        rethrowWith(QStringLiteral("Erro ao receber ação do canal.\r\nErro: "));
    }
}

// Senders ---------------------------------------------------------------------

QString EnviaMensagemCanal(const QString& Destino, const QString& Canal, const QString& Texto)
{
    TModeloKiv* m = ModeloKiv();
    if (!m)
        return {};
    const QString local = enderecoLocal();
    QString alvo;
    QString nomeCanal = Canal;
    const TCanal* canal = m->Canais.ProcuraCanal(Canal);
    if (canal && canal->Tipo == TCanal::Particular) {
        alvo = outraParte(*canal);
        nomeCanal = Kiv().ApelidoCliente;
    } else if (const TCliente* c = m->Clientes.ProcuraApelido(Destino); c && c->Endereco != local) {
        alvo = c->Endereco;
    }
    auto b = novaMensagem(TipoMensagemRede::Texto);
    b->AdicionaTexto(Destino, 16);
    b->AdicionaTexto(nomeCanal, 33);
    b->AdicionaTexto(Texto.left(200), -1);
    b->Destino = destinoLink(alvo);
    // Also filed here, as sent by this station.
    TBuffer copia = *b;
    copia.Finaliza();
    copia.Decodifica();
    if (!canal || canal->Tipo != TCanal::Particular || !alvo.isEmpty()) {
        const QString motivo = envia(std::move(b));
        if (!motivo.isEmpty())
            return QStringLiteral("A mensagem não foi enviada.\r\n") + motivo;
    }
    RecebeMensagemCanal(local, copia);
    return {};
}

void AnunciaEstacao()
{
    const int pausa = LigacaoEstacoes().PausaAnuncio ? LigacaoEstacoes().PausaAnuncio() : 0;
    // The record as it is now: a status announced is changed right after.
    QByteArray registro(TCliente::TamanhoRegistro, '\0');
    if (TModeloKiv* m = ModeloKiv())
        if (const TCliente* eu = m->Clientes.ProcuraEndereco(enderecoLocal()))
            registro = eu->MontaRegistro();
    auto anuncia = [registro] {
        if (TModeloKiv* m = ModeloKiv())
            m->AnuncioPendente = false;
        auto b = novaMensagem(TipoMensagemRede::Anuncio);
        b->AdicionaBloco(registro.constData(), quint16(registro.size()));
        envia(std::move(b));
    };
    if (pausa <= 0 || !QCoreApplication::instance()) {
        anuncia();
    } else {
        TModeloKiv* m = ModeloKiv();
        if (m)
            m->AnuncioPendente = true;
        QTimer::singleShot(pausa, m ? static_cast<QObject*>(&m->Adiadas) : QCoreApplication::instance(), anuncia);
    }
}

void SolicitaAnuncios()
{
    envia(novaMensagem(TipoMensagemRede::PedidoAnuncio));
}

void EnviaInfoCanal(const TCanal* Canal)
{
    if (!Canal)
        return;
    TCanal registro = *Canal;
    registro.Mensagens.clear();
    auto b = novaMensagem(TipoMensagemRede::InfoCanal);
    if (Canal->Tipo == TCanal::Particular) {
        b->Destino = destinoLink(outraParte(*Canal));
        registro.Nome = Kiv().ApelidoCliente;
        if (b->Destino.isEmpty())
            return;
    }
    const QByteArray r = registro.MontaRegistro();
    b->AdicionaBloco(r.constData(), quint16(r.size()));
    // Whole addresses only, as many as the frame holds.
    QString membros;
    for (const QString& e : Canal->Membros) {
        const QString mais = membros.isEmpty() ? e : membros + QLatin1Char(',') + e;
        if (mais.size() > MaximoMembros)
            break;
        membros = mais;
    }
    b->AdicionaTexto(membros, -1);
    envia(std::move(b));
}

void EnviaCanaisPublicos()
{
    TModeloKiv* m = ModeloKiv();
    if (!m)
        return;
    for (int i = 0; i < m->Canais.Count(); ++i)
        if (m->Canais.Item(i)->Tipo == TCanal::Publico)
            EnviaInfoCanal(m->Canais.Item(i));
}

void EnviaAcaoCanal(quint8 Acao, const TCanal* Canal)
{
    if (!Canal)
        return;
    QString nome = Canal->Nome;
    QString alvo;
    if (Canal->Tipo == TCanal::Particular) {
        alvo = outraParte(*Canal);
        nome = Kiv().ApelidoCliente;
        if (alvo.isEmpty())
            return;
    }
    auto b = novaMensagem(Acao);
    b->AdicionaTexto(nome, 33);
    b->AdicionaTexto(ConfigRede().IPComputador, 16);
    b->Destino = destinoLink(alvo);
    envia(std::move(b));
}

bool EncerraEstacoes()
{
    const QByteArray prova = PedidoEncerramento::Monta(Kiv().ChaveEncerramento, ConfigRede().IPComputador, agoraMs());
    if (prova.isEmpty()) {
        registra(QStringLiteral("Pedido de encerramento não enviado: nenhuma chave de encerramento configurada"));
        return false;
    }
    auto b = novaMensagem(TipoMensagemRede::Encerrar);
    b->AdicionaBloco(prova.constData(), quint16(prova.size()));
    envia(std::move(b));
    return true;
}
