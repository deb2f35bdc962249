#include "ui/help.h"

#include <QFrame>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextOption>

TPagesDlg* PagesDlg = nullptr;

QString TPagesDlg::usageText() {
  // Lines indented with ideographic spaces (U+3000). Lines 2/3, 7/8 and 11/12 are one sentence
  // broken where the memo's width ended: the breaks belong to the text.
  const QString ideographicSpace(QChar(0x3000));
  const QStringList lines = {
      ideographicSpace.repeated(6) + QStringLiteral("使い方"),
      QStringLiteral("１：RadioGroupのドナーのみ、アクセプタのみ、ドナー,アクセプ"),
      ideographicSpace.repeated(2) + QStringLiteral("タのいずれかを選び、実行ボタンを押す。"),
      QStringLiteral("２：保存ボタンを押し、保存したものを開くボタンで再度グラフなど"),
      ideographicSpace.repeated(2) + QStringLiteral("が表示されます。"),
      QString(),
      ideographicSpace + QStringLiteral("試料としてはSi（シリコン）を用い、ドナーはSb（アンチモン）、ア"),
      QStringLiteral("クセプタはB(ボロン）をドープしています。"),
      ideographicSpace.repeated(2),
      QStringLiteral("注意"),
      ideographicSpace + QStringLiteral("開くボタンを使う時はRadioGroupのドナー,アクセプタを選んでく"),
      ideographicSpace + QStringLiteral("ださい。"),
  };
  return lines.join(QLatin1Char('\n'));
}

TPagesDlg::TPagesDlg(QWidget* parent)
    : npc::OkOnlyDialog(parent) {
  setObjectName(QStringLiteral("PagesDlg"));
  setWindowTitle(QStringLiteral("使い方"));
  setFixedSize(328, 181);

  // Background in the button-face colour. No font of its own: the platform's default UI font.
  QPalette dialogPalette = palette();
  dialogPalette.setColor(QPalette::Window, dialogPalette.color(QPalette::Button));
  setPalette(dialogPalette);

  // Built in tab order: the button first, then the memo.
  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameStyle(QFrame::NoFrame);
  Panel2->setGeometry(0, 150, 328, 31);
  Panel2->setFocusPolicy(Qt::NoFocus);

  OKBtn = new QPushButton(QStringLiteral("OK"), Panel2);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setGeometry(133, 2, 69, 23);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(0, 0, 328, 150);
  Memo1->setReadOnly(false);
  // Wrap at the memo's own width, between words where possible and inside a word that is too
  // long; Japanese text may break between any two characters anyway.
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // The whole text must be reachable: a scroll bar appears when it is longer than the memo.
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves the focus on, as between the controls of any dialog; Return is the memo's own and
  // breaks the line (QPlainTextEdit takes the key, so the default button never sees it).
  Memo1->setTabChangesFocus(true);
  Memo1->setPlainText(usageText());

  QWidget::setTabOrder(OKBtn, Memo1);
  OKBtn->setFocus();
}

TPagesDlg::~TPagesDlg() = default;
