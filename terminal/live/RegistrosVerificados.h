#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <vector>

// Records of an appended journal, each framed by a mark, its length and a
// check of its bytes, so that a reading tells a record cut short at the end
// (the program killed while appending it) from one damaged in the middle,
// and a damaged record costs only itself: the reading goes on from the next
// whole record after it. A reading costs a few times the file's size
// however the frames in it were made: a frame that holds another record's
// mark is not tried once such frames have failed over bytes beyond four
// times the file's size (only a file made to stall the reading gets there).
class TRegistrosVerificados {
public:
    // Larger than any record a journal writes: a length above it is damage.
    static constexpr qint64 Maximo = 1 << 20;

    struct Registro {
        qint64 Posicao = 0;   // of its frame in the file
        QByteArray Conteudo;
    };
    struct Leitura {
        std::vector<Registro> Registros;     // the whole ones, in file order
        qint64 PrimeiroDanificado = -1;      // where the first of them began
        bool CortadoAoFim = false;           // the bytes after the last whole record begin one cut short
        qint64 Verificados = 0;              // bytes whose check was computed: a few times the file's size at most
    };

    // One record as the file holds it.
    static QByteArray Emoldura(const QByteArray& Conteudo);
    // The records of Dados from Inicio on.
    static Leitura Le(const QByteArray& Dados, qint64 Inicio);
};
