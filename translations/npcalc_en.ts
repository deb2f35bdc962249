<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Buttons</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>はい</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>いいえ</source>
        <translation>No</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>ChartViews</name>
    <message>
        <source>凍結領域</source>
        <translation>Freeze-out</translation>
    </message>
    <message>
        <source>真性領域</source>
        <translation>Intrinsic</translation>
    </message>
    <message>
        <source>外因性領域</source>
        <translation>Extrinsic</translation>
    </message>
</context>
<context>
    <name>ChartWidget</name>
    <message>
        <source>中性条件を満たせない範囲</source>
        <translation>No neutral level</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>&apos;%1&apos; は浮動小数点数ではありません</source>
        <translation>&apos;%1&apos; is not a floating-point number</translation>
    </message>
    <message>
        <source>浮動小数点数のオーバーフロー</source>
        <translation>Floating-point overflow</translation>
    </message>
    <message>
        <source>0 による浮動小数点数除算</source>
        <translation>Floating-point division by zero</translation>
    </message>
    <message>
        <source>不正な浮動小数点数演算命令</source>
        <translation>Invalid floating-point operation</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>ファイルがありません</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>フォルダがありません</source>
        <translation>no such folder</translation>
    </message>
    <message>
        <source>パスの途中にフォルダでない名前があります</source>
        <translation>a name on the path is not a folder</translation>
    </message>
    <message>
        <source>読み取りが許可されていません</source>
        <translation>reading is not permitted</translation>
    </message>
    <message>
        <source>書き込みが許可されていません</source>
        <translation>writing is not permitted</translation>
    </message>
    <message>
        <source>読み取り専用のファイルシステムです</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>ディスクの空きが足りません</source>
        <translation>not enough space on the disk</translation>
    </message>
    <message>
        <source>名前が長すぎます</source>
        <translation>name too long</translation>
    </message>
    <message>
        <source>シンボリックリンクが多すぎるか循環しています</source>
        <translation>too many symbolic links, or a loop of them</translation>
    </message>
    <message>
        <source>フォルダです</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>ファイル「%1」に保存できませんでした（%2）。</source>
        <translation>Could not save to the file &apos;%1&apos; (%2).</translation>
    </message>
    <message>
        <source>ファイル名が指定されていません</source>
        <translation>no file name given</translation>
    </message>
    <message>
        <source>読み取り専用のファイルです</source>
        <translation>the file is read-only</translation>
    </message>
    <message>
        <source>標準入力</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>標準出力</source>
        <translation>standard output</translation>
    </message>
    <message>
        <source>標準エラー出力</source>
        <translation>standard error</translation>
    </message>
    <message>
        <source>開いているファイル（記述子%1）</source>
        <translation>an open file (descriptor %1)</translation>
    </message>
    <message>
        <source>%1と同じファイルです</source>
        <translation>the same file as %1</translation>
    </message>
    <message>
        <source>ファイル「%1」から7つの数値を読み取れませんでした（%2個目の数値が倍精度の範囲を超えています）。</source>
        <translation>Could not read 7 numbers from the file &apos;%1&apos; (number %2 is beyond the range of a double).</translation>
    </message>
    <message>
        <source>ファイル「%1」に数値がありません（7個必要です）。</source>
        <translation>The file &apos;%1&apos; contains no numbers (7 are needed).</translation>
    </message>
    <message>
        <source>ファイル「%1」には数値が%2個しかありません（7個必要です）。</source>
        <translation>The file &apos;%1&apos; contains only %2 of the 7 numbers needed.</translation>
    </message>
    <message>
        <source>ファイル「%1」から7つの数値を読み取れませんでした（%2個目が数値ではありません）。</source>
        <translation>Could not read 7 numbers from the file &apos;%1&apos; (item %2 is not a number).</translation>
    </message>
    <message>
        <source>ファイル「%1」を開けませんでした（%2）。</source>
        <translation>Could not open the file &apos;%1&apos; (%2).</translation>
    </message>
    <message>
        <source>画像を作れませんでした</source>
        <translation>the picture could not be made</translation>
    </message>
    <message>
        <source>材料 &apos;%1&apos; はありません（si, ge, gaas, user のどれかです）。</source>
        <translation>There is no material &apos;%1&apos; (one of si, ge, gaas, user).</translation>
    </message>
    <message>
        <source>統計 &apos;%1&apos; はありません（mb, fd のどちらかです）。</source>
        <translation>There are no statistics &apos;%1&apos; (mb or fd).</translation>
    </message>
    <message>
        <source>ドーピングの種類 &apos;%1&apos; はありません（donors, acceptors, both のどれかです）。</source>
        <translation>There is no doping mode &apos;%1&apos; (one of donors, acceptors, both).</translation>
    </message>
    <message>
        <source>「%1=%2」：%3</source>
        <translation> &apos;%1=%2&apos;: %3</translation>
    </message>
    <message>
        <source>ファイル「%1」の次の行は受け付けられませんでした。</source>
        <translation>These lines of the file &apos;%1&apos; were refused:</translation>
    </message>
    <message>
        <source>ユーザー定義の材料は使いません。</source>
        <translation> The user-defined material is not used.</translation>
    </message>
    <message>
        <source>%1、%2統計で計算します。</source>
        <translation> Computing with %1, %2 statistics.</translation>
    </message>
    <message>
        <source>ドーピングの種類は今のままです。</source>
        <translation> The doping mode stays as it is.</translation>
    </message>
    <message>
        <source>保存すると、計算に使った設定が書かれます。</source>
        <translation> Save writes the settings the run used.</translation>
    </message>
    <message>
        <source>ファイルサイズの上限を超えます</source>
        <translation>the file would exceed the file size limit</translation>
    </message>
    <message>
        <source>開いているファイルが多すぎます</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>「%1」は他のユーザーのシンボリックリンクで、共有フォルダ「%2」にあるため、たどりません</source>
        <translation>&apos;%1&apos; is another user&apos;s symbolic link in the shared folder &apos;%2&apos;, so it is not followed</translation>
    </message>
    <message>
        <source>移動度モデル &apos;%1&apos; はありません（textbook, empirical のどちらかです）。</source>
        <translation>There is no mobility model &apos;%1&apos; (one of textbook, empirical).</translation>
    </message>
    <message>
        <source>ホール因子 &apos;%1&apos; はありません（1, 1.18 のどちらかです）。</source>
        <translation>There is no Hall factor &apos;%1&apos; (one of 1, 1.18).</translation>
    </message>
</context>
<context>
    <name>FitDialog</name>
    <message>
        <source>フィット</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>データ:</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>自由なパラメータ:</source>
        <translation>Free parameters:</translation>
    </message>
    <message>
        <source>初期値は入力欄の値です。</source>
        <translation>The fit starts from the values in the boxes.</translation>
    </message>
    <message>
        <source>適用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>相関: </source>
        <translation>Correlations: </translation>
    </message>
    <message>
        <source>RMS 残差 %1 桁、%2 点、反復 %3 回、%4</source>
        <translation>RMS residual %1 decades, %2 points, %3 iterations, %4</translation>
    </message>
    <message>
        <source>収束しました</source>
        <translation>converged</translation>
    </message>
    <message>
        <source>残差（桁）</source>
        <translation>Residuals (decades)</translation>
    </message>
    <message>
        <source>log10(モデル/測定)</source>
        <translation>log10(model/measured)</translation>
    </message>
</context>
<context>
    <name>Fits</name>
    <message>
        <source>フィットできません: 自由なパラメータが選ばれていません。</source>
        <translation>No fit can be made: no parameter is chosen to be free.</translation>
    </message>
    <message>
        <source>フィットできません: 点が %1 個では足りません（自由なパラメータ %2 個には %3 個以上必要です）。</source>
        <translation>No fit can be made: %1 points are too few (%2 free parameters need at least %3).</translation>
    </message>
    <message>
        <source>フィットできません: %1 の初期値が 0 より大きくなければなりません。</source>
        <translation>No fit can be made: the starting value of %1 must be above 0.</translation>
    </message>
    <message>
        <source>フィットできません: %1 の初期値は 0 より大きく Eg0 より小さくなければなりません。</source>
        <translation>No fit can be made: the starting value of %1 must be above 0 and below Eg0.</translation>
    </message>
    <message>
        <source>フィットは 200 回の反復で収束しませんでした。</source>
        <translation>The fit did not converge in 200 iterations.</translation>
    </message>
    <message>
        <source>フィットはこれ以上改善できないところで止まりました（収束していません）。</source>
        <translation>The fit stopped where it could improve no further (it did not converge).</translation>
    </message>
    <message>
        <source>フィットは収束しませんでした: %1 が取りうる範囲の端へ向かいました。</source>
        <translation>The fit did not converge: %1 ran to the end of its range.</translation>
    </message>
    <message>
        <source>R_H の符号が初期値のモデルと逆の点 %1 個（%2）は当てはめから外しました。</source>
        <translation>%1 points where R_H has the other sign than the model at the starting values (%2) were left out of the fit.</translation>
    </message>
</context>
<context>
    <name>HeldSets</name>
    <message>
        <source>保持できる結果は%1組までです。「保持した結果を消去」で消してから保持してください。</source>
        <translation>Up to %1 results can be kept. Remove them with “Remove kept results” before keeping more.</translation>
    </message>
    <message>
        <source>保持する結果がありません。実行してから保持してください。</source>
        <translation>There are no results to keep. Run the calculation first.</translation>
    </message>
    <message>
        <source>ND=%1 cm⁻³ ΔED=%2 meV</source>
        <translation>ND=%1 cm⁻³ ΔED=%2 meV</translation>
    </message>
    <message>
        <source>NA=%1 cm⁻³ ΔEA=%2 meV</source>
        <translation>NA=%1 cm⁻³ ΔEA=%2 meV</translation>
    </message>
    <message>
        <source>%1・%2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>Materials</name>
    <message>
        <source>シリコン</source>
        <translation>Silicon</translation>
    </message>
    <message>
        <source>ゲルマニウム</source>
        <translation>Germanium</translation>
    </message>
    <message>
        <source>ガリウムヒ素</source>
        <translation>Gallium arsenide</translation>
    </message>
    <message>
        <source>ユーザー定義</source>
        <translation>User-defined</translation>
    </message>
    <message>
        <source>マクスウェル・ボルツマン</source>
        <translation>Maxwell–Boltzmann</translation>
    </message>
    <message>
        <source>フェルミ・ディラック</source>
        <translation>Fermi–Dirac</translation>
    </message>
    <message>
        <source>%1、%2統計</source>
        <translation>%1, %2 statistics</translation>
    </message>
    <message>
        <source>%1・FD統計</source>
        <translation>%1, FD statistics</translation>
    </message>
    <message>
        <source>%1・MB統計</source>
        <translation>%1, MB statistics</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>電子の質量 [m0]</source>
        <translation>Electron mass [m0]</translation>
    </message>
    <message>
        <source>谷の数</source>
        <translation>Valleys</translation>
    </message>
    <message>
        <source>正孔の質量 [m0]</source>
        <translation>Hole mass [m0]</translation>
    </message>
    <message>
        <source>%1：&apos;%2&apos; は数値ではありません。</source>
        <translation>%1: &apos;%2&apos; is not a number.</translation>
    </message>
    <message>
        <source>Eg0 は 0 より大きくしてください。</source>
        <translation>Make Eg0 greater than 0.</translation>
    </message>
    <message>
        <source>Eg0 は 10 eV 以下にしてください。</source>
        <translation>Make Eg0 at most 10 eV.</translation>
    </message>
    <message>
        <source>禁制帯幅 Eg(T) = Eg0 − αT²/(T + β) が 1000 K までに 0 以下になります（1000 K で %1 eV）。</source>
        <translation>The band gap Eg(T) = Eg0 − αT²/(T + β) falls to 0 or below by 1000 K (%1 eV at 1000 K).</translation>
    </message>
    <message>
        <source>谷の数は 1 から 12 までの整数にしてください。</source>
        <translation>Make the number of valleys a whole number from 1 to 12.</translation>
    </message>
    <message>
        <source>α は 0 から 0.01 eV/K までにしてください。</source>
        <translation>Make α from 0 to 0.01 eV/K.</translation>
    </message>
    <message>
        <source>β は 1 から 100000 K までにしてください。</source>
        <translation>Make β from 1 to 100000 K.</translation>
    </message>
    <message>
        <source>電子の質量は 0.001 から 100 m0 までにしてください。</source>
        <translation>Make the electron mass from 0.001 to 100 m0.</translation>
    </message>
    <message>
        <source>正孔の質量は 0.001 から 100 m0 までにしてください。</source>
        <translation>Make the hole mass from 0.001 to 100 m0.</translation>
    </message>
    <message>
        <source>%1 は %2 から %3 までにしてください。</source>
        <translation>Make %1 from %2 to %3.</translation>
    </message>
</context>
<context>
    <name>MeasuredData</name>
    <message>
        <source>測定データ「%1」を開けませんでした（%2）。</source>
        <translation>The measured data “%1” could not be opened (%2).</translation>
    </message>
    <message>
        <source>測定データ「%1」は大きすぎます（8 MB まで）。データは読み込まれませんでした。</source>
        <translation>The measured data “%1” is too large (8 MB at most). No data was loaded.</translation>
    </message>
    <message>
        <source>測定データ「%1」に数値の行がありません。データは読み込まれませんでした。</source>
        <translation>The measured data “%1” holds no rows of numbers. No data was loaded.</translation>
    </message>
    <message>
        <source>測定データ「%1」の %2 行目「%3」を読めません: 温度と測定値の 2 つの数値が必要です。データは読み込まれませんでした。</source>
        <translation>Line %2 of the measured data “%1” (“%3”) cannot be read: it needs two numbers, the temperature and the measured value. No data was loaded.</translation>
    </message>
    <message>
        <source>測定データ「%1」の %2 行目「%3」: 温度は 0 K より高く 1000 K 以下でなければなりません。データは読み込まれませんでした。</source>
        <translation>Line %2 of the measured data “%1” (“%3”): the temperature must be above 0 K and at most 1000 K. No data was loaded.</translation>
    </message>
    <message>
        <source>測定データ「%1」の %2 行目「%3」: 測定値は対数軸に描くため 0 より大きくなければなりません。データは読み込まれませんでした。</source>
        <translation>Line %2 of the measured data “%1” (“%3”): the measured value is drawn on a logarithmic axis and must be above 0. No data was loaded.</translation>
    </message>
    <message>
        <source>測定データ「%1」の %2 行目「%3」: R_H は |R_H| を対数軸に描くため 0 であってはなりません。データは読み込まれませんでした。</source>
        <translation>Line %2 of the measured data “%1” (“%3”): R_H must not be 0, as |R_H| is drawn on a logarithmic axis. No data was loaded.</translation>
    </message>
    <message>
        <source>n [cm⁻³]</source>
        <translation>n [cm⁻³]</translation>
    </message>
    <message>
        <source>p [cm⁻³]</source>
        <translation>p [cm⁻³]</translation>
    </message>
    <message>
        <source>ρ [Ω·cm]</source>
        <translation>ρ [Ω·cm]</translation>
    </message>
    <message>
        <source>σ [S/cm]</source>
        <translation>σ [S/cm]</translation>
    </message>
    <message>
        <source>R_H [cm³/C]</source>
        <translation>R_H [cm³/C]</translation>
    </message>
    <message>
        <source>ホール密度 1/(q|R_H|) [cm⁻³]</source>
        <translation>Hall density 1/(q|R_H|) [cm⁻³]</translation>
    </message>
    <message>
        <source>測定データは 4 組まで表示できます。「測定データを消去」で消してから開いてください。</source>
        <translation>Up to 4 measured data sets can be shown. Remove them with “Clear measured data” before opening another.</translation>
    </message>
    <message>
        <source>測定: %1</source>
        <translation>Measured: %1</translation>
    </message>
    <message>
        <source>補正なしの当てはめ</source>
        <translation>Plain fit</translation>
    </message>
</context>
<context>
    <name>MeasuredDataDialog</name>
    <message>
        <source>測定データを開く</source>
        <translation>Open measured data</translation>
    </message>
    <message>
        <source>ファイル: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>1 列目:</source>
        <translation>Column 1:</translation>
    </message>
    <message>
        <source>2 列目:</source>
        <translation>Column 2:</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>お知らせ</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>不明なエラーが起きました</source>
        <translation>An unknown error occurred</translation>
    </message>
    <message>
        <source>温度の点が多すぎるため計算しません（%1 点、結果を保持するのに約 %2 MB 必要ですが、使えるメモリは約 %3 MB です）。増加幅を大きくするか、バッチモード（npcalc --csv）を使ってください</source>
        <translation>Too many temperatures to compute (%1 points: the results need about %2 MB, but only about %3 MB of memory is available). Make the step larger, or use the batch mode (npcalc --csv)</translation>
    </message>
    <message>
        <source>温度の点が多すぎるため計算しません（約 %1 点、結果を保持するのに約 %2 MB 必要ですが、使えるメモリは約 %3 MB です）。増加幅を大きくするか、バッチモード（npcalc --csv）を使ってください</source>
        <translation>Too many temperatures to compute (about %1 points: the results need about %2 MB, but only about %3 MB of memory is available). Make the step larger, or use the batch mode (npcalc --csv)</translation>
    </message>
    <message>
        <source>計算中です。温度 %1 K まで（%2 / %3 点）</source>
        <translation>Computing: up to %1 K (%2 / %3 points)</translation>
    </message>
    <message>
        <source>入力が数値として読めなかったため、「%1」には保存しませんでした（ファイルはそのままです）。</source>
        <translation>An input could not be read as a number, so nothing was saved to &apos;%1&apos; (the file is unchanged).</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>ファイルが開けませんでした。</source>
        <translation>The file could not be opened.</translation>
    </message>
    <message>
        <source>終了してよろしいですか</source>
        <translation>Do you want to exit?</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>%1 がさらに %2 回</source>
        <translation>%1: %2 more times</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>画像を保存…</source>
        <translation>Save picture…</translation>
    </message>
</context>
<context>
    <name>Notes</name>
    <message>
        <source>中性条件を満たせない温度 1 点（%1 K）: EF は区間の端に留まり、n, p は中性の値ではありません。</source>
        <translation>No neutral level at 1 temperature (%1 K): EF stays at an end of its interval, and n and p are not those of a neutral sample.</translation>
    </message>
    <message>
        <source>中性条件を満たせない温度 %1 点（%2〜%3 K）: EF は区間の端に留まり、n, p は中性の値ではありません。</source>
        <translation>No neutral level at %1 temperatures (%2 to %3 K): EF stays at an end of its interval, and n and p are not those of a neutral sample.</translation>
    </message>
    <message>
        <source>FD統計ならバンド内に準位が求まります。</source>
        <translation> Fermi–Dirac statistics find the level in the band.</translation>
    </message>
    <message>
        <source>計算は中止されました（結果はありません）。</source>
        <translation>The calculation was stopped (no results).</translation>
    </message>
    <message>
        <source>計算は %1 K で中止されました。それより高い温度の結果はありません。</source>
        <translation>The calculation was stopped at %1 K; there are no results above it.</translation>
    </message>
    <message>
        <source>%1 が負です（%2 cm^-3）。そのような試料はありません。</source>
        <translation>%1 is negative (%2 cm^-3): no sample has that.</translation>
    </message>
    <message>
        <source>%1（%2 cm^-3）が%3の原子密度 %4 cm^-3 を超えています。そのような試料はありません。</source>
        <translation>%1 (%2 cm^-3) exceeds the atom density of %3, %4 cm^-3: no sample has that.</translation>
    </message>
    <message>
        <source>%1（%2 meV）が Eg0（%3 eV）より深く、ドナー準位が価電子帯の中にあります。</source>
        <translation>%1 (%2 meV) is deeper than Eg0 (%3 eV): the donor level lies in the valence band.</translation>
    </message>
    <message>
        <source>%1（%2 meV）が Eg0（%3 eV）より深く、アクセプタ準位が伝導帯の中にあります。</source>
        <translation>%1 (%2 meV) is deeper than Eg0 (%3 eV): the acceptor level lies in the conduction band.</translation>
    </message>
</context>
<context>
    <name>PictureSizeDialog</name>
    <message>
        <source>画像の大きさ</source>
        <translation>Picture Size</translation>
    </message>
    <message>
        <source>幅:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>高さ:</source>
        <translation>Height:</translation>
    </message>
</context>
<context>
    <name>RegimeRanges</name>
    <message>
        <source>≈ %1 K</source>
        <translation>≈ %1 K</translation>
    </message>
    <message>
        <source>凍結</source>
        <translation>Freeze-out</translation>
    </message>
    <message>
        <source>真性</source>
        <translation>Intrinsic</translation>
    </message>
    <message>
        <source>外因</source>
        <translation>Extrinsic</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>キャリア統計レポート</source>
        <translation>Carrier statistics report</translation>
    </message>
    <message>
        <source>まだ結果がありません。計算を実行してください。</source>
        <translation>No results yet. Run the calculation first.</translation>
    </message>
    <message>
        <source>材料・統計: %1</source>
        <translation>Material and statistics: %1</translation>
    </message>
    <message>
        <source>ドーピング: %1</source>
        <translation>Doping: %1</translation>
    </message>
    <message>
        <source>温度: %1 K から %2 K まで %3 K おき</source>
        <translation>Temperature: %1 K to %2 K in steps of %3 K</translation>
    </message>
    <message>
        <source>T = %1 K での値:</source>
        <translation>Values at T = %1 K:</translation>
    </message>
    <message>
        <source>領域の境界:</source>
        <translation>Regime borders:</translation>
    </message>
    <message>
        <source>電荷中性が成り立たない行: %1</source>
        <translation>Rows not charge-neutral: %1</translation>
    </message>
    <message>
        <source>%1、%2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>判定: %1</source>
        <translation>Verdict: %1</translation>
    </message>
</context>
<context>
    <name>Run</name>
    <message>
        <source>処理に時間がかかりますがよろしいですか</source>
        <translation>This will take some time. Continue?</translation>
    </message>
    <message>
        <source>終了値を開始値より大きくしてください</source>
        <translation>Make the end value larger than the start value</translation>
    </message>
    <message>
        <source>開始値または終了値を1000より大きくしないでください</source>
        <translation>Keep the start and end values at 1000 or below</translation>
    </message>
    <message>
        <source>増加幅が0か小さすぎるため、温度が進みません。増加幅を大きくしてください</source>
        <translation>The step is 0 or too small for the temperature to advance. Make the step larger</translation>
    </message>
    <message>
        <source>温度Ｔ[K]</source>
        <translation>T [K]</translation>
    </message>
    <message>
        <source>n(T)[cm^-3]</source>
        <translation>n(T) [cm^-3]</translation>
    </message>
    <message>
        <source>p(T)[cm^-3]</source>
        <translation>p(T) [cm^-3]</translation>
    </message>
    <message>
        <source>フェルミ準位EF[eV]</source>
        <translation>Fermi level [eV]</translation>
    </message>
    <message>
        <source>禁制帯幅Eg[eV]</source>
        <translation>Band gap [eV]</translation>
    </message>
    <message>
        <source>n形半導体</source>
        <translation>n-type</translation>
    </message>
    <message>
        <source>p形半導体</source>
        <translation>p-type</translation>
    </message>
    <message>
        <source>真性半導体</source>
        <translation>intrinsic</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>ユーザー定義の材料</source>
        <translation>User-defined material</translation>
    </message>
    <message>
        <source>ドナーのみ</source>
        <translation>Donors only</translation>
    </message>
    <message>
        <source>アクセプタのみ</source>
        <translation>Acceptors only</translation>
    </message>
    <message>
        <source>ドナー,アクセプタ</source>
        <translation>Donors, acceptors</translation>
    </message>
    <message>
        <source>真性準位Ei[eV]</source>
        <translation>Intrinsic level Ei [eV]</translation>
    </message>
    <message>
        <source>真性キャリア密度ni[cm^-3]</source>
        <translation>Intrinsic density ni [cm^-3]</translation>
    </message>
    <message>
        <source>ND+/ND</source>
        <translation>ND+/ND</translation>
    </message>
    <message>
        <source>NA-/NA</source>
        <translation>NA-/NA</translation>
    </message>
    <message>
        <source>μn[cm^2/Vs]</source>
        <translation>μn[cm^2/Vs]</translation>
    </message>
    <message>
        <source>μp[cm^2/Vs]</source>
        <translation>μp[cm^2/Vs]</translation>
    </message>
    <message>
        <source>σ[S/cm]</source>
        <translation>σ[S/cm]</translation>
    </message>
    <message>
        <source>ρ[Ω·cm]</source>
        <translation>ρ[Ω·cm]</translation>
    </message>
    <message>
        <source>RH[cm^3/C]</source>
        <translation>RH[cm^3/C]</translation>
    </message>
    <message>
        <source>μH[cm^2/Vs]</source>
        <translation>μH[cm^2/Vs]</translation>
    </message>
</context>
<context>
    <name>Slopes</name>
    <message>
        <source>傾きを求めるには、範囲に温度の異なる点が 2 つ以上必要です。</source>
        <translation>A slope needs at least two points at different temperatures in the range.</translation>
    </message>
    <message>
        <source>R_H の符号が変わる範囲では傾きを求めません。符号が変わらない範囲を選んでください。</source>
        <translation>No slope is read across a sign change of R_H. Choose a range where its sign stays the same.</translation>
    </message>
    <message>
        <source>真性領域: Eₐ ≈ Eg/2（範囲から 0 K へ直線で外挿した Eg）→ Eg ≈ %1</source>
        <translation>Intrinsic range: Eₐ ≈ Eg/2 (Eg extrapolated linearly from the range to 0 K) → Eg ≈ %1</translation>
    </message>
    <message>
        <source>凍結領域（補償あり）: Eₐ ≈ ΔEA → ΔEA ≈ %1</source>
        <translation>Freeze-out (compensated): Eₐ ≈ ΔEA → ΔEA ≈ %1</translation>
    </message>
    <message>
        <source>凍結領域（補償なし）: Eₐ ≈ ΔEA/2 → ΔEA ≈ %1</source>
        <translation>Freeze-out (uncompensated): Eₐ ≈ ΔEA/2 → ΔEA ≈ %1</translation>
    </message>
    <message>
        <source>凍結領域（補償あり）: Eₐ ≈ ΔED → ΔED ≈ %1</source>
        <translation>Freeze-out (compensated): Eₐ ≈ ΔED → ΔED ≈ %1</translation>
    </message>
    <message>
        <source>凍結領域（補償なし）: Eₐ ≈ ΔED/2 → ΔED ≈ %1</source>
        <translation>Freeze-out (uncompensated): Eₐ ≈ ΔED/2 → ΔED ≈ %1</translation>
    </message>
    <message>
        <source>外因性領域: キャリア密度はほぼ一定で、傾きから準位は読めません</source>
        <translation>Extrinsic range: the carrier density hardly changes, and no level can be read from the slope</translation>
    </message>
    <message>
        <source>移動度の温度変化も含むため Eₐ は目安です。%1</source>
        <translation>Eₐ is an estimate only: it includes the mobility&apos;s temperature dependence. %1</translation>
    </message>
    <message>
        <source>（補正なしの当てはめ: %1）</source>
        <translation> (plain fit: %1)</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>ミルトア</source>
        <translation>Mirutoa</translation>
    </message>
    <message>
        <source>バージョン%1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>教育用ソフト</source>
        <translation>For teaching</translation>
    </message>
    <message>
        <source>2026年12月</source>
        <translation>Dec. 2026</translation>
    </message>
    <message>
        <source>npcalc 開発者</source>
        <translation>npcalc developers</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>ミルトアのプログラム</source>
        <translation>Mirutoa&apos;s Program</translation>
    </message>
    <message>
        <source>電子濃度</source>
        <translation>Electrons</translation>
    </message>
    <message>
        <source>正孔濃度</source>
        <translation>Holes</translation>
    </message>
    <message>
        <source>フェルミ準位</source>
        <translation>Fermi level</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>CSVで保存</source>
        <translation>Save as CSV</translation>
    </message>
    <message>
        <source>結果.csv</source>
        <translation>results.csv</translation>
    </message>
    <message>
        <source>画像を保存</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>PNG画像(*.png);;SVG画像(*.svg)</source>
        <translation>PNG picture (*.png);;SVG picture (*.svg)</translation>
    </message>
    <message>
        <source>ｐｎ判定</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>ドナーのみ</source>
        <translation>Donors only</translation>
    </message>
    <message>
        <source>アクセプタのみ</source>
        <translation>Acceptors only</translation>
    </message>
    <message>
        <source>ドナーとアクセプタ</source>
        <translation>Both</translation>
    </message>
    <message>
        <source>ドナー密度ND</source>
        <translation>Donors ND</translation>
    </message>
    <message>
        <source>ドナー準位ΔED</source>
        <translation>Level ΔED</translation>
    </message>
    <message>
        <source>アクセプタ密度NA</source>
        <translation>Acceptors NA</translation>
    </message>
    <message>
        <source>アクセプタ準位ΔEA</source>
        <translation>Level ΔEA</translation>
    </message>
    <message>
        <source>実行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>実行 (F5)</source>
        <translation>Run (F5)</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>温度範囲</source>
        <translation>Temperature range</translation>
    </message>
    <message>
        <source>開始値</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>終了値</source>
        <translation>End</translation>
    </message>
    <message>
        <source>増加幅</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>オプション</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>詳しい列</source>
        <translation>Detailed columns</translation>
    </message>
    <message>
        <source>パラメータ探索…</source>
        <translation>Explore parameters…</translation>
    </message>
    <message>
        <source>デフォルト値</source>
        <translation>Default values</translation>
    </message>
    <message>
        <source>材料</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>統計</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>バージョン</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>イオン化率</source>
        <translation>Ionisation</translation>
    </message>
    <message>
        <source>エネルギー準位</source>
        <translation>Energy levels</translation>
    </message>
    <message>
        <source>真性キャリア密度</source>
        <translation>Intrinsic carrier density</translation>
    </message>
    <message>
        <source>領域</source>
        <translation>Regimes</translation>
    </message>
    <message>
        <source>横軸</source>
        <translation>Horizontal axis</translation>
    </message>
    <message>
        <source>n・p の縦軸</source>
        <translation>Vertical axis of n and p</translation>
    </message>
    <message>
        <source>対数</source>
        <translation>Logarithmic</translation>
    </message>
    <message>
        <source>線形</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>現在の結果を保持</source>
        <translation>Keep current results</translation>
    </message>
    <message>
        <source>保持した結果を消去</source>
        <translation>Remove kept results</translation>
    </message>
    <message>
        <source>並べて表示</source>
        <translation>Side by side</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>印刷できません。</source>
        <translation>The report cannot be printed.</translation>
    </message>
    <message>
        <source>PDFレポートを保存</source>
        <translation>Save PDF Report</translation>
    </message>
    <message>
        <source>PDF文書(*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>レポート.pdf</source>
        <translation>report.pdf</translation>
    </message>
    <message>
        <source>印刷…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>PDFレポートを保存…</source>
        <translation>Save PDF Report…</translation>
    </message>
    <message>
        <source>測定データを開く…</source>
        <translation>Open measured data…</translation>
    </message>
    <message>
        <source>移動度モデル</source>
        <translation>Mobility model</translation>
    </message>
    <message>
        <source>格子＋イオン化不純物</source>
        <translation>Lattice + ionised impurities</translation>
    </message>
    <message>
        <source>経験式</source>
        <translation>Empirical</translation>
    </message>
    <message>
        <source>ホール係数 r_H</source>
        <translation>Hall factor r_H</translation>
    </message>
    <message>
        <source>3π/8 (格子散乱)</source>
        <translation>3π/8 (lattice scattering)</translation>
    </message>
    <message>
        <source>輸送</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>導電率 σ も表示</source>
        <translation>Conductivity σ too</translation>
    </message>
    <message>
        <source>測定データを開く</source>
        <translation>Open measured data</translation>
    </message>
    <message>
        <source>測定データ(*.txt *.csv *.tsv *.dat);;すべてのファイル(*)</source>
        <translation>Measured data (*.txt *.csv *.tsv *.dat);;All files (*)</translation>
    </message>
    <message>
        <source>測定データを消去</source>
        <translation>Clear measured data</translation>
    </message>
    <message>
        <source>補正なしの当てはめも表示</source>
        <translation>Show the plain fit too</translation>
    </message>
    <message>
        <source>移動度</source>
        <translation>Mobility</translation>
    </message>
    <message>
        <source>抵抗率</source>
        <translation>Resistivity</translation>
    </message>
    <message>
        <source>ホール係数</source>
        <translation>Hall coefficient</translation>
    </message>
    <message>
        <source>輸送</source>
        <comment>tab</comment>
        <translation>Hall</translation>
    </message>
    <message>
        <source>フィット…</source>
        <translation>Fit…</translation>
    </message>
</context>
<context>
    <name>TPagesDlg</name>
    <message>
        <source>&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;使い方
１：RadioGroupのドナーのみ、アクセプタのみ、ドナー,アクセプ
&#x3000;&#x3000;タのいずれかを選び、実行ボタンを押す。
２：保存ボタンを押し、保存したものを開くボタンで再度グラフなど
&#x3000;&#x3000;が表示されます。

&#x3000;試料としてはSi（シリコン）を用い、ドナーはSb（アンチモン）、ア
クセプタはB(ボロン）をドープしています。
&#x3000;&#x3000;
注意
&#x3000;開くボタンを使う時はRadioGroupのドナー,アクセプタを選んでく
&#x3000;ださい。</source>
        <translation>                    Usage
1: Choose Donors only, Acceptors only or Both in the
    radio group, then press the Run button.
2: Press Save to keep the results; the Open button
    shows them again, charts and all.

  The sample is Si (silicon), doped with Sb (antimony)
as the donor and B (boron) as the acceptor.

Note
  Before you use Open, choose Both in the radio
  group.</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>Usage</translation>
    </message>
</context>
<context>
    <name>TeachingChartViews</name>
    <message>
        <source>イオン化率</source>
        <translation>Ionisation</translation>
    </message>
    <message>
        <source>現在の結果</source>
        <translation>Current results</translation>
    </message>
    <message>
        <source>縮退</source>
        <translation>Degenerate</translation>
    </message>
</context>
<context>
    <name>TransportChartViews</name>
    <message>
        <source>移動度</source>
        <translation>Mobility</translation>
    </message>
    <message>
        <source>抵抗率</source>
        <translation>Resistivity</translation>
    </message>
    <message>
        <source>ホール係数</source>
        <translation>Hall coefficient</translation>
    </message>
    <message>
        <source>符号反転 %1 K</source>
        <translation>sign change %1 K</translation>
    </message>
</context>
<context>
    <name>npc::ChartWidget</name>
    <message>
        <source>温度&#x3000;1000/T  [1000K^-1]</source>
        <translation>Temperature  1000/T  [1000K^-1]</translation>
    </message>
    <message>
        <source>正孔濃度の温度依存性</source>
        <translation>Hole density vs temperature</translation>
    </message>
    <message>
        <source>フェルミ準位</source>
        <translation>Fermi level</translation>
    </message>
    <message>
        <source>電子濃度の温度依存性</source>
        <translation>Electron density vs temperature</translation>
    </message>
    <message>
        <source>画像をコピー</source>
        <translation>Copy picture</translation>
    </message>
    <message>
        <source>全体表示</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>温度&#x3000;T  [K]</source>
        <translation>Temperature  T  [K]</translation>
    </message>
</context>
<context>
    <name>npc::ExploreWindow</name>
    <message>
        <source>パラメータ探索</source>
        <translation>Explore parameters</translation>
    </message>
    <message>
        <source>ドナー密度ND</source>
        <translation>Donor density ND</translation>
    </message>
    <message>
        <source>ドナー準位ΔED</source>
        <translation>Donor level ΔED</translation>
    </message>
    <message>
        <source>アクセプタ密度NA</source>
        <translation>Acceptor density NA</translation>
    </message>
    <message>
        <source>アクセプタ準位ΔEA</source>
        <translation>Acceptor level ΔEA</translation>
    </message>
</context>
<context>
    <name>npc::MaterialDialog</name>
    <message>
        <source>ユーザー定義の材料</source>
        <translation>User-defined material</translation>
    </message>
    <message>
        <source>Eg(T) = Eg0 − αT²/(T + β)、質量は電子の静止質量 m0 を単位とします。</source>
        <translation>Eg(T) = Eg0 − αT²/(T + β); the masses are in units of the electron rest mass m0.</translation>
    </message>
</context>
<context>
    <name>npc::ResultsGridView</name>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>すべて選択</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>CSVで保存…</source>
        <translation>Save as CSV…</translation>
    </message>
</context>
</TS>
