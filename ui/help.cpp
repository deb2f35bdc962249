#include "ui/help.h"

#include <QFrame>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextOption>

TPagesDlg* PagesDlg = nullptr;

QString TPagesDlg::usageText() {
  // One text, lines indented with ideographic spaces (U+3000). Lines 2/3, 7/8 and 11/12 are one
  // sentence broken where the memo's width ended: the breaks belong to the text.
  return tr(
      "　　　　　　使い方\n"
      "１：RadioGroupのドナーのみ、アクセプタのみ、ドナー,アクセプ\n"
      "　　タのいずれかを選び、実行ボタンを押す。\n"
      "２：保存ボタンを押し、保存したものを開くボタンで再度グラフなど\n"
      "　　が表示されます。\n"
      "\n"
      "　試料としてはSi（シリコン）を用い、ドナーはSb（アンチモン）、ア\n"
      "クセプタはB(ボロン）をドープしています。\n"
      "　　\n"
      "注意\n"
      "　開くボタンを使う時はRadioGroupのドナー,アクセプタを選んでく\n"
      "　ださい。");
}

TPagesDlg::TPagesDlg(QWidget* parent)
    : npc::OkOnlyDialog(parent) {
  setObjectName(QStringLiteral("PagesDlg"));
  setWindowTitle(tr("使い方"));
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
