#include "core/util/ui/UtilUi.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CarregaImagem, LoadsAPictureAndEmptiesOnABadFile)
{
    QTemporaryDir dir;
    const QString figura = dir.filePath("FundoVek.png");
    QImage imagem(4, 3, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(figura));

    QLabel rotulo;
    CarregaImagem(&rotulo, figura);
    EXPECT_EQ(rotulo.pixmap().size(), QSize(4, 3));

    CarregaImagem(&rotulo, dir.filePath("falta.jpg"));  // missing: left as it was
    EXPECT_EQ(rotulo.pixmap().size(), QSize(4, 3));

    const QString ruim = dir.filePath("ruim.jpg");
    QFile f(ruim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é uma figura");
    f.close();
    CarregaImagem(&rotulo, ruim);
    EXPECT_TRUE(rotulo.pixmap().isNull());

    CarregaImagem(nullptr, figura);  // no image: nothing happens
}
