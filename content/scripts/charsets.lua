-- The characters each language may contain (names, typed text, the fonts built for it), the
-- characters that may not start or end a line in Chinese, Japanese and Korean, the bracket pairs
-- and the punctuation that Arabic lines keep in their right-to-left runs. The engine turns each
-- string into a set of code points; the font builder renders the bitmap fonts for them. Every
-- language's set ends with the ASCII punctuation, which the console, script errors and file names
-- use whatever the language. The Chinese, Japanese and Korean sets also hold the accented Latin
-- letters, so that a profile or mech name typed in a European language shows in them as typed.

local latin = "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~¡¢£¤¥¦§¨©ª«¬­®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿĄąĆćĘęŁłŃńŚśŹźŻżŐőŰűİıŞşĞğŒœŸАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё€–—‘’‚“”„…•"

function GetCharSet() return latin end

function GetChineseCharSet() return "伸光关合吸回宽屏提教时标至计闭附力络防御部署无克卡告奇射抛拉拳斯显炮示维警轨重语言完成語简体中文繁體正在加载載入。三上为了人从住供出击台守尔岛座建征恩抵指挡挥敌新机来每沃海涌特甲电的程筑继续网能退选里量霍项！，：、．；？（）「」『』【】《》〈〉・ー～…!?.,:;/()-%+'!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ" end
function GetChineseForbStartChars() return "。、，．：；？！）」』】》〉・ー～…" end
function GetChineseForbEndChars() return "（「『【《〈" end

-- No traditional Chinese table ships with the sample game; its fonts share the simplified set.
function GetChineseTraditionalCharSet() return GetChineseCharSet() end
function GetChineseTraditionalForbStartChars() return GetChineseForbStartChars() end
function GetChineseTraditionalForbEndChars() return GetChineseForbEndChars() end

function GetJapaneseCharSet() return "と攻撃でがやめ抑え負担減各数もへ移ず回転一方向ェせ自由最こま今った時間区別印形加り使ぱ幅バァ必要説明変外初期決取直選ぶ配置任務次択解除詳細順番第武器修理レ画面コロラサウド戦闘速さスティック感度効果音量楽フリ制限盤座標表示揺れなくワに広げタマ色覚大き文字チアヒ消前確認ソ吸着振キ設定戻ボ十ユ実績イュ日本語読み込中ニポズ完言、。いうかけしすだつづてのはべよらるをォオカゲシトプホムメョルンヴー三了力動島建指揮敵新来機海物終網退防電！：，．；？（）「」『』【】《》〈〉・～…!?.,:;/()-%+'!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ" end
function GetJapaneseForbStartChars() return "。、，．：；？！）」』】》〉・ー～…ぁぃぅぇぉっゃゅょァィゥェォッャュョ" end
function GetJapaneseForbEndChars() return "（「『【《〈" end

function GetKoreanCharSet() return "언완…한국어불러중건게계냈는다대든라력료른를리막망메모물바보새서섬세션속아에여오옵은을의임적전종준지쳐카트하홀휘힘.,!?:;()/-%+'!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ" end
function GetKoreanForbStartChars() return ".,!?:;)" end
function GetKoreanForbEndChars() return "(" end

function GetThaiCharSet() return "กขคงจชญดตทนบพฟมยรลวศสหอฮะัาีืุูเโใไ่้์ฃฅฆฉซฌฎฏฐฑฒณถธปผฝภฤฦษฬฯำิึฺ฿แๅๆ็๊๋ํ๎๏๐๑๒๓๔๕๖๗๘๙๚๛!?.,:;/()-%+'!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~" end

function GetArabicCharSet() return "ءآأئابةتثجحخدرزشصطعفقكلمنهوىيُِؤإذسضظغـًٌٍَّْ٠١٢٣٤٥٦٧٨٩ﹰﹱﹲﹳﹴﹶﹷﹸﹹﹺﹻﹼﹽﹾﹿﺀﺁﺂﺃﺄﺅﺆﺇﺈﺉﺊﺋﺌﺍﺎﺏﺐﺑﺒﺓﺔﺕﺖﺗﺘﺙﺚﺛﺜﺝﺞﺟﺠﺡﺢﺣﺤﺥﺦﺧﺨﺩﺪﺫﺬﺭﺮﺯﺰﺱﺲﺳﺴﺵﺶﺷﺸﺹﺺﺻﺼﺽﺾﺿﻀﻁﻂﻃﻄﻅﻆﻇﻈﻉﻊﻋﻌﻍﻎﻏﻐﻑﻒﻓﻔﻕﻖﻗﻘﻙﻚﻛﻜﻝﻞﻟﻠﻡﻢﻣﻤﻥﻦﻧﻨﻩﻪﻫﻬﻭﻮﻯﻰﻱﻲﻳﻴﻵﻶﻷﻸﻹﻺﻻﻼ،؛؟!?.,:;/()-%+'!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~" end
function GetArabicPunctuationChars() return "،؛؟.!:()" end

function GetOpenParenthesisChars() return "([{（「『【《〈" end
function GetCloseParenthesisChars() return ")]}）」』】》〉" end
