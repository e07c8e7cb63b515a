/*
 * Implements the mixer on ALSA's simple-element interface. The constructor only lists devices.
 * Seleciona opens one into an Aberto, which holds the mixer handle and each destination's elements
 * with the master line copied to the front. It also holds the socket notifiers that turn the
 * mixer's events into Mudou. LeNivel and DefineNivel find a line through Aberto::linha and act on
 * it through the destination's Direcao table, scaling each element's own range to 0-65535.
 * Listagem builds its text from a separate instance.
 */
#include "platform/som/MisturadorSom.h"

#include <QSocketNotifier>
#include <alsa/asoundlib.h>
#include <poll.h>

// The element pointer is valid only while the mixer of the Aberto that found it stays open.
struct TMisturadorAlsa::Elemento {
    snd_mixer_elem_t* Elem = nullptr;
    QString Nome;
};

namespace {

QString nomeElemento(snd_mixer_elem_t* e)
{
    const QString nome = QString::fromUtf8(snd_mixer_selem_get_name(e));
    const unsigned indice = snd_mixer_selem_get_index(e);
    // Index 0 is left out: "Capture" at index 0 stays "Capture", while index 1 becomes "Capture
    // 1".
    return indice ? QStringLiteral("%1 %2").arg(nome).arg(indice) : nome;
}

// 0-65535 over the element's own range.
int paraNivel(long v, long min, long max)
{
    // Truncates; an empty or inverted range reads as 0. With range 0-100, 50 gives 32767.
    return max <= min ? 0 : int((v - min) * 65535 / (max - min));
}

long doNivel(int nivel, long min, long max)
{
    // Clamps the level, then rounds to nearest: 32767 over 0-100 gives (32767*100+32767)/65535 =
    // 50, so reading back returns the value that was written.
    return min + (qBound(0, nivel, 65535) * (max - min) + 32767) / 65535;
}

// The playback or capture side of an element. ChaveMuda: the switch state
// that the window calls "muted" (playback: off; capture: on, recording).
struct Direcao {
    // Function pointers pick ALSA's playback or capture call, so reading and writing need one body
    // for both destinations.
    int (*TemVolume)(snd_mixer_elem_t*);
    int (*TemChave)(snd_mixer_elem_t*);
    int (*Faixa)(snd_mixer_elem_t*, long*, long*);
    int (*LeVolume)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, long*);
    int (*DefineVolume)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, long);
    int (*DefineVolumeTodos)(snd_mixer_elem_t*, long);
    int (*Mono)(snd_mixer_elem_t*);
    int (*LeChave)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, int*);
    int (*DefineChaveTodos)(snd_mixer_elem_t*, int);
    bool ChaveMuda;
};

const Direcao& direcao(int destino)
{
    static const Direcao reproducao{snd_mixer_selem_has_playback_volume, snd_mixer_selem_has_playback_switch,
                                    snd_mixer_selem_get_playback_volume_range, snd_mixer_selem_get_playback_volume,
                                    snd_mixer_selem_set_playback_volume, snd_mixer_selem_set_playback_volume_all,
                                    snd_mixer_selem_is_playback_mono, snd_mixer_selem_get_playback_switch,
                                    snd_mixer_selem_set_playback_switch_all, false};
    static const Direcao captura{snd_mixer_selem_has_capture_volume, snd_mixer_selem_has_capture_switch,
                                 snd_mixer_selem_get_capture_volume_range, snd_mixer_selem_get_capture_volume,
                                 snd_mixer_selem_set_capture_volume, snd_mixer_selem_set_capture_volume_all,
                                 snd_mixer_selem_is_capture_mono, snd_mixer_selem_get_capture_switch,
                                 snd_mixer_selem_set_capture_switch_all, true};
    // Any destination other than 0 gets the capture table; the callers here check the range first,
    // through linha.
    return destino == 0 ? reproducao : captura;
}

} // namespace

struct TMisturadorAlsa::Aberto {
    snd_mixer_t* Mixer = nullptr;
    // Destination 0 playback, 1 capture; element 0 of each is its master line.
    std::vector<Elemento> Linhas[2];
    std::vector<std::unique_ptr<QSocketNotifier>> Avisos;

    ~Aberto()
    {
        // Notifiers go before the mixer closes, so none watches a descriptor that the close
        // releases.
        Avisos.clear();
        if (Mixer)
            snd_mixer_close(Mixer);
    }
    const Elemento* linha(int d, int c) const
    {
        if (d < 0 || d > 1)
            return nullptr;
        const auto& l = Linhas[d];
        // Index shift: Conexao -1 is the master at 0 and Conexao 0 the first connection at 1. With
        // [Master, Master, PCM], 1 gives PCM and 2 gives null.
        const size_t i = size_t(c + 1);
        return c >= -1 && i < l.size() ? &l[i] : nullptr;
    }
};

TMisturadorAlsa::TMisturadorAlsa(QObject* parent) : TMisturadorSom(parent)
{
    // The system's device first: it opens only when something serves it.
    {
        // Attaching is the probe: "default" is listed only when it attaches, and the probe mixer
        // is closed at once.
        snd_mixer_t* m = nullptr;
        if (snd_mixer_open(&m, 0) == 0) {
            if (snd_mixer_attach(m, "default") == 0)
                dispositivos_.push_back({QStringLiteral("Padrão do sistema"), QStringLiteral("default")});
            snd_mixer_close(m);
        }
    }
    // snd_card_next starts from -1 and sets the card to -1 after the last one, which ends the
    // loop. A card keeps its "hw:N" text when ALSA gives no name, and the name ALSA allocates is
    // released with free.
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) {
        char* nome = nullptr;
        QString texto = QStringLiteral("hw:%1").arg(card);
        if (snd_card_get_name(card, &nome) == 0 && nome) {
            texto = QString::fromUtf8(nome);
            free(nome);
        }
        dispositivos_.push_back({texto, QStringLiteral("hw:%1").arg(card)});
    }
}

TMisturadorAlsa::~TMisturadorAlsa() = default;

void TMisturadorAlsa::fecha()
{
    aberto_.reset();
    // No device is selected after closing; Seleciona relies on this for every failed return.
    selecionado_ = -1;
}

int TMisturadorAlsa::Dispositivos() const
{
    return int(dispositivos_.size());
}

QString TMisturadorAlsa::NomeDispositivo(int d) const
{
    return d >= 0 && d < Dispositivos() ? dispositivos_[size_t(d)].Nome : QString();
}

bool TMisturadorAlsa::Seleciona(int d)
{
    // Closes first, so any failure below leaves nothing selected; on those returns the local
    // Aberto closes its half-opened mixer.
    fecha();
    if (d < 0 || d >= Dispositivos())
        return false;
    auto a = std::make_unique<Aberto>();
    if (snd_mixer_open(&a->Mixer, 0) < 0)
        return false;
    const QByteArray nome = dispositivos_[size_t(d)].Alsa.toUtf8();
    if (snd_mixer_attach(a->Mixer, nome.constData()) < 0 || snd_mixer_selem_register(a->Mixer, nullptr, nullptr) < 0
        || snd_mixer_load(a->Mixer) < 0)
        return false;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(a->Mixer); e; e = snd_mixer_elem_next(e)) {
        // Inactive elements are left out. An element with both playback and capture controls goes
        // in both lists.
        if (!snd_mixer_selem_is_active(e))
            continue;
        const Elemento el{e, nomeElemento(e)};
        if (snd_mixer_selem_has_playback_volume(e) || snd_mixer_selem_has_playback_switch(e))
            a->Linhas[0].push_back(el);
        if (snd_mixer_selem_has_capture_volume(e) || snd_mixer_selem_has_capture_switch(e))
            a->Linhas[1].push_back(el);
    }
    // The master line of each destination goes first, and is also listed
    // among its connections.
    const QString mestres[2] = {QStringLiteral("Master"), QStringLiteral("Capture")};
    for (int d2 = 0; d2 < 2; ++d2) {
        auto& l = a->Linhas[d2];
        if (l.empty())
            continue;
        auto it = std::find_if(l.begin(), l.end(), [&](const Elemento& e) { return e.Nome == mestres[d2]; });
        // The master is copied, not moved, so it sits at index 0 and again among the connections.
        // With no element of that name the first one is copied: [PCM, Line] becomes [PCM, PCM,
        // Line].
        l.insert(l.begin(), it == l.end() ? l.front() : *it);
    }
    // Changes by other programs arrive on the mixer's descriptors.
    const int n = snd_mixer_poll_descriptors_count(a->Mixer);
    if (n > 0) {
        std::vector<pollfd> fds(static_cast<size_t>(n));
        snd_mixer_poll_descriptors(a->Mixer, fds.data(), unsigned(n));
        for (const pollfd& p : fds) {
            auto aviso = std::make_unique<QSocketNotifier>(p.fd, QSocketNotifier::Read);
            // Each descriptor gets a notifier. On activity the pending events are handled, so
            // ALSA's cached values update before Mudou is emitted.
            connect(aviso.get(), &QSocketNotifier::activated, this, [this] {
                if (aberto_) {
                    snd_mixer_handle_events(aberto_->Mixer);
                    emit Mudou();
                }
            });
            a->Avisos.push_back(std::move(aviso));
        }
    }
    aberto_ = std::move(a);
    selecionado_ = d;
    return true;
}

int TMisturadorAlsa::Destinos() const
{
    if (!aberto_)
        return 0;
    // Capture lines alone still give two destinations, with destination 0 then empty; with only
    // playback lines there is one.
    return aberto_->Linhas[1].empty() ? (aberto_->Linhas[0].empty() ? 0 : 1) : 2;
}

QString TMisturadorAlsa::NomeDestino(int d) const
{
    if (d < 0 || d >= Destinos())
        return {};
    return d == 0 ? QStringLiteral("Playback Control") : QStringLiteral("Record Control");
}

QStringList TMisturadorAlsa::Conexoes(int d) const
{
    QStringList nomes;
    if (!aberto_ || d < 0 || d >= Destinos())
        return nomes;
    const auto& l = aberto_->Linhas[d];
    // Starts at 1, past the master's front copy; the master's element still shows once, from its
    // second copy.
    for (size_t i = 1; i < l.size(); ++i)
        nomes << l[i].Nome;
    return nomes;
}

TMisturadorSom::Nivel TMisturadorAlsa::LeNivel(int d, int c) const
{
    Nivel n;
    const Elemento* l = aberto_ ? aberto_->linha(d, c) : nullptr;
    if (!l)
        return n;
    const Direcao& x = direcao(d);
    snd_mixer_elem_t* e = l->Elem;
    // Capabilities come first: a line without volume keeps levels 0, and one without a switch
    // keeps Mudo false.
    n.SemVolume = !x.TemVolume(e);
    n.SemMudo = !x.TemChave(e);
    if (!n.SemVolume) {
        long min = 0, max = 0, esq = 0, dir = 0;
        x.Faixa(e, &min, &max);
        x.LeVolume(e, SND_MIXER_SCHN_FRONT_LEFT, &esq);
        // Where the right channel cannot be read, it takes the left level.
        if (x.LeVolume(e, SND_MIXER_SCHN_FRONT_RIGHT, &dir) < 0)
            dir = esq;
        n.Esquerdo = paraNivel(esq, min, max);
        n.Direito = paraNivel(dir, min, max);
    }
    int chave = 0;
    if (!n.SemMudo && x.LeChave(e, SND_MIXER_SCHN_FRONT_LEFT, &chave) == 0)
        n.Mudo = bool(chave) == x.ChaveMuda;
    return n;
}

void TMisturadorAlsa::DefineNivel(int d, int c, int esquerdo, int direito, bool mudo)
{
    const Elemento* l = aberto_ ? aberto_->linha(d, c) : nullptr;
    if (!l)
        return;
    const Direcao& x = direcao(d);
    snd_mixer_elem_t* e = l->Elem;
    if (x.TemVolume(e)) {
        long min = 0, max = 0;
        x.Faixa(e, &min, &max);
        if (x.Mono(e)) {
            // Mono elements take the left level on all channels; the right argument is ignored.
            x.DefineVolumeTodos(e, doNivel(esquerdo, min, max));
        } else {
            x.DefineVolume(e, SND_MIXER_SCHN_FRONT_LEFT, doNivel(esquerdo, min, max));
            x.DefineVolume(e, SND_MIXER_SCHN_FRONT_RIGHT, doNivel(direito, min, max));
        }
    }
    if (x.TemChave(e))
        x.DefineChaveTodos(e, mudo == x.ChaveMuda ? 1 : 0);
}

QStringList TMisturadorAlsa::Listagem() const
{
    // Its own mixer: the selection of this one stays.
    TMisturadorAlsa m;
    QStringList l;
    const QString i1 = QStringLiteral("        "), i2 = i1 + i1, i3 = i2 + i1, i4 = i3 + i1;
    const auto controles = [&](int d, int c, const QString& recuo, const QString& recuo2) {
        if (d < 0 || !m.aberto_)
            return;
        const Elemento* e = m.aberto_->linha(d, c);
        if (!e)
            return;
        const bool captura = d == 1;
        const Direcao& x = direcao(d);
        // Control numbers restart at 0 for each line and count only the controls the element has.
        int k = 0;
        const auto controle = [&](bool tem, const char* nome, const char* tipo) {
            if (!tem)
                return;
            l << recuo + QStringLiteral("Número do Controle : %1").arg(k++);
            l << recuo2 + QStringLiteral("Nome do Controle : ") + QString::fromUtf8(nome);
            l << recuo2 + QStringLiteral("Tipo do Controle : ") + QString::fromLatin1(tipo);
        };
        controle(x.TemVolume(e->Elem),
                 "Volume", captura ? "SND_MIXER_SELEM_CAPTURE_VOLUME" : "SND_MIXER_SELEM_PLAYBACK_VOLUME");
        controle(x.TemChave(e->Elem),
                 captura ? "Ativar" : "Mudo", captura ? "SND_MIXER_SELEM_CAPTURE_SWITCH" : "SND_MIXER_SELEM_PLAYBACK_SWITCH");
    };
    for (int n = 0; n < m.Dispositivos(); ++n) {
        l << QStringLiteral("Número da Placa : %1").arg(n);
        l << i1 + QStringLiteral("Nome do Produto: ") + m.NomeDispositivo(n);
        l << i1 + QStringLiteral("Dispositivo ALSA: ") + m.dispositivos_[size_t(n)].Alsa;
        // A device that cannot be opened is still listed, with no lines.
        if (!m.Seleciona(n)) {
            l << i1 + QStringLiteral("Número de Linhas: 0");
            continue;
        }
        l << i1 + QStringLiteral("Número de Linhas: %1").arg(m.Destinos());
        for (int d = 0; d < m.Destinos(); ++d) {
            l << i1 + QStringLiteral("Número do Destino : %1").arg(d);
            l << i2 + QStringLiteral("Nome do Destino : ") + m.NomeDestino(d);
            // The front element is the master line's copy.
            l << i2 + QStringLiteral("Elemento ALSA do Destino : ") + m.aberto_->Linhas[d].front().Nome;
            // -1 lists the master line's controls before its connections.
            controles(d, -1, i3, i4);
            const QStringList conexoes = m.Conexoes(d);
            for (int c = 0; c < conexoes.size(); ++c) {
                l << i2 + QStringLiteral("Número da Conexão : %1").arg(c);
                l << i3 + QStringLiteral("Nome da Conexão : ") + conexoes[c];
                controles(d, c, i3, i4);
            }
        }
    }
    return l;
}
